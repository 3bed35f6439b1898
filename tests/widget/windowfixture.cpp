/*
 * Opens a main window for each test, feeds it input and reads back the fields and the picture.
 * SetUp() installs a message handler before the window opens, and TearDown() judges the collected
 * warnings after the window has closed, so both ends of its life are covered. In between, send()
 * turns a UserInput into QTest calls or a wheel event, and settle() lets the results come through
 * before a test looks at them.
 */
#include "windowfixture.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "grid_picture.h"
#include "intervaltimer.h"
#include "raum_field.h"
#include "unitvorla.h"

namespace {

// At file scope because Qt's message handler is a plain function and gets no pointer to the
// fixture.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << message;
  // Passing the message on keeps it visible in the usual output as well.
  if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
}

}  // namespace

void WindowTest::SetUp() {
  g_warnings.clear();
  g_previousHandler = qInstallMessageHandler(recordWarning);
  // Noise from the environment, not from the program.
  allowWarning(QStringLiteral("QStandardPaths:"));
  ASSERT_TRUE(openWindow()) << "the window was not exposed and activated";
}

void WindowTest::TearDown() {
  // The handler is still installed here, so a warning raised while closing counts against the
  // test.
  closeWindow();
  unitvorla::Millisekunden = unitvorla::Systemtakt;
  qInstallMessageHandler(g_previousHandler);
  for (const QString& warning : std::as_const(g_warnings)) {
    bool allowed = false;
    for (const QString& prefix : std::as_const(m_allowed)) allowed |= warning.startsWith(prefix);
    EXPECT_TRUE(allowed) << "Qt warning: " << warning.toStdString();
  }
}

bool WindowTest::openWindow() {
  closeWindow();
  // Set before the window is built, so a tick source left by a test does not reach the new window.
  unitvorla::Millisekunden = unitvorla::Systemtakt;
  m_window = std::make_unique<TfrmMain>();
  m_window->show();
  return QTest::qWaitForWindowExposed(m_window.get()) &&
         QTest::qWaitForWindowActive(m_window.get());
}

void WindowTest::closeWindow() {
  if (m_window && !m_window->isClosed()) m_window->close();
  // Events posted by closing are handled while the window object still exists. With no window open
  // this is all that happens, so closing twice does no harm.
  settle();
  m_window.reset();
}

// The QWindow exists only once the window has been shown, so openWindow() has to come first.
QWindow* WindowTest::handle() { return m_window->windowHandle(); }

void WindowTest::stopTimer() { m_window->tmrAnimation->setEnabled(false); }

void WindowTest::settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QImage WindowTest::screen() {
  return m_window->screen()
      ->grabWindow(m_window->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

void WindowTest::wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  DrawGrid* grid = m_window->Spielfeld;
  // The event goes straight to the grid, so the window point must be converted to the grid's own
  // coordinates.
  const QPointF local = grid->mapFrom(m_window.get(), at);
  QWheelEvent event(local, grid->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  // Marks the event as coming from the window system; one sent by the program would otherwise not
  // count as spontaneous.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::sendEvent(grid, &event);
}

void WindowTest::send(const UserInput& in) {
  using ButtonAction = void (*)(QWindow*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint, int);
  // In the order of UserInput::Kind.
  static constexpr ButtonAction kButtonActions[] = {QTest::mousePress, QTest::mouseRelease,
                                                    QTest::mouseClick, QTest::mouseDClick};
  QWindow* w = handle();
  switch (in.kind) {
    case UserInput::Kind::Press:
    case UserInput::Kind::Release:
    case UserInput::Kind::Click:
    case UserInput::Kind::DoubleClick:
      // The kind's number is the table index, Press 0 to DoubleClick 3, so reordering the enum
      // would call the wrong action. The -1 leaves the delay to QTest.
      kButtonActions[static_cast<int>(in.kind)](w, in.button, in.modifiers, in.point, -1);
      break;
    case UserInput::Kind::Move:
      QTest::mouseMove(w, in.point);
      break;
    case UserInput::Kind::Key:
      QTest::keyClick(w, in.key, in.modifiers);
      break;
    case UserInput::Kind::Wheel:
      wheel(in.point, in.delta, in.modifiers);
      break;
  }
}

Field WindowTest::fieldA() { return raum_field::fieldOf(unitvorla::A); }

Field WindowTest::fieldB() { return raum_field::fieldOf(unitvorla::B); }

void WindowTest::setFieldA(const Field& field) { unitvorla::A = raum_field::raumOf(field); }

Field WindowTest::fieldIn(const QImage& image) {
  Field field;
  for (int col = 0; col < life::kColumns; ++col) {
    for (int row = 0; row < life::kRows; ++row)
      field.set(col, row, (image.pixel(cellPoint(col, row)) & 0xFFFFFF) == 0);
  }
  return field;
}

::testing::AssertionResult WindowTest::gridShows(const QImage& image, const Field& field) {
  using window_layout::kGridClient;
  const int k = qRound(image.devicePixelRatio());
  // The origin is scaled to device pixels here, while the sizes are passed in logical pixels along
  // with k.
  const grid_picture::GridPicture picture = grid_picture::readGridPicture(
      image, kGridClient.topLeft() * k, k, {window_layout::kCellSize, kGridClient.size()});
  // Has to come before the comparison, which dereferences picture.field.
  if (!picture.clean()) return ::testing::AssertionFailure() << picture.problem.toStdString();
  if (*picture.field != field) {
    return ::testing::AssertionFailure() << life::describeDifference(field, *picture.field);
  }
  return ::testing::AssertionSuccess();
}
