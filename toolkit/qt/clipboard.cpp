#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#ifdef VORLA_HAVE_XCB
#include "x11selection.h"
#endif

namespace {

using toolkit::ClipboardRead;
using toolkit::ClipboardReads;

// The application's reads of the clipboard: the shared rules in
// ClipboardReads, the bound as a timer, the request as an X11SelectionRead.
class ClipboardReader : public QObject {
 public:
  explicit ClipboardReader(QObject* parent) : QObject(parent) {
    m_bound.setSingleShot(true);
    m_bound.setTimerType(Qt::PreciseTimer);
    connect(&m_bound, &QTimer::timeout, this, &ClipboardReader::boundRunOut);
    m_qtReadSoon.setSingleShot(true);
    connect(&m_qtReadSoon, &QTimer::timeout, this, &ClipboardReader::readThroughQt);
  }

  // The one reader of the application, made with it.
  static ClipboardReader& instance() {
    static QPointer<ClipboardReader> reader;
    if (reader.isNull()) reader = new ClipboardReader(QGuiApplication::instance());
    return *reader;
  }

  void request(Control* requester, std::function<void(const ClipboardRead&)> done) {
    const std::uint64_t id = m_reads.start(ClipboardReads::Clock::now(),
                                           [requester = QPointer<Control>(requester),
                                            done = std::move(done)](const ClipboardRead& read) {
                                             if (!requester.isNull() && done) done(read);
                                           });
    if (id == 0) return;
    armBound();
#ifdef VORLA_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !QGuiApplication::clipboard()->ownsClipboard()) {
      m_request =
          new X11SelectionRead([this, id](const ClipboardRead& read) { answer(id, read); }, this);
      return;
    }
#endif
    // Qt's own read: in process where Qt owns the clipboard or runs without a
    // display server; on Wayland Qt's read gives up after a second without data.
    m_qtRead = id;
    m_qtReadSoon.start(0);
  }

 private:
  void readThroughQt() {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    answer(m_qtRead, text.isEmpty()
                         ? ClipboardRead{ClipboardRead::Result::NoText, {}}
                         : ClipboardRead{ClipboardRead::Result::Text, text.toStdString()});
  }

  void answer(std::uint64_t id, const ClipboardRead& read) {
    dropRequest();
    if (m_reads.answer(id, read, ClipboardReads::Clock::now())) m_bound.stop();
  }

  void boundRunOut() {
    if (m_reads.expire(ClipboardReads::Clock::now())) {
      dropRequest();
    } else if (m_reads.waiting()) {
      armBound();  // the timer came a moment early
    }
  }

  void armBound() {
    using std::chrono::ceil;
    using std::chrono::milliseconds;
    const auto left = ceil<milliseconds>(m_reads.deadline() - ClipboardReads::Clock::now());
    m_bound.start(std::max(left, milliseconds(1)));
  }

  // The request is over, answered or not: its connection closes, so that an
  // owner that answers later reaches no one.
  void dropRequest() {
    if (!m_request.isNull()) m_request->deleteLater();
    m_request = nullptr;
  }

  ClipboardReads m_reads;
  QTimer m_bound;
  QPointer<QObject> m_request;  // on X11
  // Elsewhere: QClipboard, read from the event loop, and the read it answers.
  QTimer m_qtReadSoon;
  std::uint64_t m_qtRead = 0;
};

}  // namespace

void requestClipboardText(Control* requester,
                          std::function<void(const toolkit::ClipboardRead&)> done) {
  ClipboardReader::instance().request(requester, std::move(done));
}

void setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}
