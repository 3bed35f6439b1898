#include "dialogform.h"

#ifdef VORLA_HAVE_XCB
#include "x11frame.h"
#endif
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <chrono>
#include <memory>

#include "iconsizes.h"

#include "accelerators.h"
#include "accessibility.h"
#include "desktopsession.h"
#include "nativeclosewatcher.h"
#include "toolkit/core/screenfit.h"

namespace {

// Before the window is mapped, a window manager's frame is known only where
// the manager answers _NET_REQUEST_FRAME_EXTENTS. Elsewhere, allow for a
// title bar and borders as large as common window managers draw.
constexpr toolkit::FrameMargins kFrameAllowance{8, 40, 8, 8};

// How long a window manager that says it answers _NET_REQUEST_FRAME_EXTENTS
// may take: it answers at once, and the bound only keeps one that does not
// from holding up the start.
constexpr std::chrono::milliseconds kFrameAnswerBound{500};

// The frame the form of clientSize (device pixels) will get on X11.
toolkit::FrameMargins expectedFrame(toolkit::Size clientSize) {
#ifdef VORLA_HAVE_XCB
  if (const auto frame = x11FrameFor(clientSize, kFrameAnswerBound)) return *frame;
#endif
  return kFrameAllowance;
}

// Where a window is placed by the program itself: on X11. A Wayland
// compositor places windows itself; offscreen nothing is seen.
bool placesWindows() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A scale the user chose in the environment applies as it is.
bool userChoseScale() {
  return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ||
         qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}

QScreen* screenAt(toolkit::Point position) {
  QScreen* screen = QGuiApplication::screenAt(QPoint(position.x, position.y));
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// Chooses the whole scale for a form of clientSize whose frame goes at
// position, while no window exists yet: the monitor's scale by our rule,
// lowered until the framed form fits the work area. Qt's own factor for the
// screen is then brought to it by the global factor.
void chooseScale(toolkit::Point position, toolkit::Size clientSize, toolkit::FrameMargins frame) {
  if (!placesWindows() || userChoseScale() || !QGuiApplication::allWindows().isEmpty()) return;
  QScreen* screen = screenAt(position);
  if (screen == nullptr) return;
  const QPlatformScreen* native = screen->handle();
  const qreal monitorScale = native->logicalDpi().first / native->logicalBaseDpi().first;
  const QRect workArea = native->availableGeometry();  // native pixels
  const int scale = toolkit::fittingScale(toolkit::wholeScale(monitorScale), clientSize, frame,
                                          {workArea.width(), workArea.height()});
  QHighDpiScaling::setGlobalFactor(scale / screen->devicePixelRatio());
  if (scale == 1 && QHighDpiScaling::isActive()) desktopsession::hintTextAsUnscaled();
}

}  // namespace

DialogForm::DialogForm()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_accelerators(
          new Accelerators(this, [this](toolkit::EditCommand command) { editCommand(command); })),
      m_closeWatcher(std::make_unique<NativeCloseWatcher>(this)) {
  installAccessibleInterfaces();
  setAcceptDrops(true);
  // Fires from the event loop, once the handler that asked has returned.
  m_nextMessage.setSingleShot(true);
  m_nextMessage.setInterval(0);
  connect(&m_nextMessage, &QTimer::timeout, this, &DialogForm::showNextMessage);
}

DialogForm::~DialogForm() = default;

void DialogForm::setCaption(const char* caption) { setWindowTitle(QString::fromUtf8(caption)); }

void DialogForm::setFormPosition(toolkit::Point position) {
  if (placesWindows()) {
    const toolkit::FrameMargins frame = expectedFrame({width(), height()});
    chooseScale(position, {width(), height()}, frame);
    const QScreen* screen = screenAt(position);
    const int scale = qRound(screen->devicePixelRatio());
    const toolkit::Size framed = toolkit::framedSize({width(), height()}, scale, frame);
    const toolkit::Point placed = toolkit::placedFrame(
        position, scale, framed, toRect(screen->handle()->availableGeometry()));
    const QPoint logical = QHighDpi::fromNativePixels(QPoint(placed.x, placed.y), screen);
    position = {logical.x(), logical.y()};
  }
  // Before the native window exists, move() places the frame, not the client.
  move(position.x, position.y);
}

void DialogForm::setClientSize(toolkit::Size size) { resize(size.width, size.height); }

void DialogForm::setIcon(const char* name) {
  QIcon icon;
  for (const int size : kIconSizes) {
    icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QString::fromUtf8(name)).arg(size),
                 QSize(size, size));
  }
  setWindowIcon(icon);
}

void DialogForm::setTabOrder(std::span<Control* const> controls) {
  for (std::size_t i = 1; i < controls.size(); ++i)
    QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void DialogForm::setOnCreate(std::function<void()> handler) {
  connect(this, &DialogForm::onCreate, this, std::move(handler));
}

void DialogForm::setOnClose(std::function<void(CloseAction&)> handler) {
  connect(this, &DialogForm::onClose, this, std::move(handler));
}

void DialogForm::setVisible(bool visible) {
  if (visible && !m_shown) {
    m_shown = true;
    setFixedSize(size());
    if (focusWidget() == nullptr) focusFirstControl();
    QWidget::setVisible(true);
    // Shown means activated, window manager or not: keys go to the focus control.
    activateWindow();
    return;
  }
  QWidget::setVisible(visible);
}

void DialogForm::focusFirstControl() {
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabledTo(this) && w->isVisibleTo(this)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void DialogForm::closeEvent(QCloseEvent* event) {
  if (m_closed) {
    event->accept();
    return;
  }
  CloseAction action = caFree;
  emit onClose(action);
  switch (toolkit::closeOutcome(action)) {
    case toolkit::CloseOutcome::StayOpen:
      event->ignore();
      return;
    case toolkit::CloseOutcome::Minimize:
      event->ignore();
      showMinimized();
      return;
    case toolkit::CloseOutcome::Close:
      break;
  }
  m_closed = true;
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
  event->accept();
}

void DialogForm::keyPressEvent(QKeyEvent* event) {
  // Reaches the form only when no control took the key.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DialogForm::editCommand(toolkit::EditCommand command) {
  if (!m_closed) m_edit.run(command);
}

namespace {

// What a drag offers, and the one local file where that is what it offers.
toolkit::DropKind dropKindOf(const QMimeData* data, QString* file = nullptr) {
  int localFiles = 0;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    ++localFiles;
    if (file != nullptr) *file = url.toLocalFile();
  }
  return toolkit::dropKind(localFiles, data->hasText());
}

}  // namespace

void DialogForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!m_closed && dropKindOf(event->mimeData()) != toolkit::DropKind::None)
    event->acceptProposedAction();
}

void DialogForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!m_closed && dropKindOf(event->mimeData()) != toolkit::DropKind::None)
    event->acceptProposedAction();
}

void DialogForm::dropEvent(QDropEvent* event) {
  if (m_closed) return;
  QString file;
  switch (dropKindOf(event->mimeData(), &file)) {
    case toolkit::DropKind::File:
      event->acceptProposedAction();
      if (m_onDropFile) m_onDropFile(QFile::encodeName(file).toStdString());
      return;
    case toolkit::DropKind::Text:
      event->acceptProposedAction();
      if (m_onDropText) m_onDropText(event->mimeData()->text().toStdString());
      return;
    case toolkit::DropKind::None:
      return;
  }
}

void DialogForm::showMessage(std::string text) {
  if (m_messages.push(std::move(text))) scheduleNextMessage();
}

void DialogForm::scheduleNextMessage() { m_nextMessage.start(); }

void DialogForm::showNextMessage() {
  std::optional<std::string> text = m_messages.next();
  if (!text || m_closed) return;
  // open(), not exec(): the box is window-modal and runs no loop of its own.
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString::fromStdString(*text),
                              QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::finished, this, [this] {
    if (m_messages.closed()) scheduleNextMessage();
  });
  box->open();
}
