/*
 * Plays the source side of one XDND drag over an X connection of its own. dragAndDrop() takes the
 * selection, reads the target's protocol version, then sends enter, position and drop, going on
 * only if the answer to the step before allows it. The target fetches the data through the
 * selection, and DragSource answers such requests only inside waitFor(), so the waits are also
 * what moves the data. DragSource sits in an inner block because its window must be destroyed
 * before the connection is closed.
 */
#include "xdnd_source.h"

// Qt's headers before Xlib's, whose macros (Status, Bool) they would break.
#include <QDeadlineTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

#include <functional>

// XEvent is Xlib's union of event records.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
namespace x11_test {
namespace {

// The highest protocol version spoken here; a drag uses the lower of this and the target's.
constexpr long kVersion = 5;

// Owns its window but neither the connection nor the data: both are borrowed and must outlive the
// object.
class DragSource {
 public:
  DragSource(Display* dpy, const DragData& data)
      : m_dpy(dpy),
        m_data(data),
        m_window(XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0)) {
    // serverTime() waits for a property event on this window and would block for ever without this
    // selection.
    XSelectInput(dpy, m_window, PropertyChangeMask);
  }
  ~DragSource() { XDestroyWindow(m_dpy, m_window); }
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;

  Atom atom(const char* name) const { return XInternAtom(m_dpy, name, False); }
  Window window() const { return m_window; }

  // A server timestamp, from a property change of our own window.
  Time serverTime() {
    const unsigned char none = 0;
    // Appending zero bytes leaves the property's content as it is, yet the server still reports a
    // change, and that event carries the time.
    XChangeProperty(m_dpy, m_window, atom("VORLA_TEST_TIME"), XA_STRING, 8, PropModeAppend, &none,
                    0);
    XEvent event;
    XWindowEvent(m_dpy, m_window, PropertyChangeMask, &event);
    return event.xproperty.time;
  }

  void send(Window target, const char* type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_dpy;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_dpy, target, False, NoEventMask, &event);
    XFlush(m_dpy);
  }

  // Handles events until a client message of `type` arrives (stored in
  // *message) or the time is up; serves the data whenever it is asked for.
  bool waitFor(const char* type, XClientMessageEvent* message, std::chrono::milliseconds timeout) {
    const Atom wanted = atom(type);
    const QDeadlineTimer deadline(timeout.count());
    while (true) {
      // The queue has to be emptied before poll(), which watches only the socket and would not
      // notice events Xlib has already read. Events that are neither data requests nor the wanted
      // message are dropped.
      while (XPending(m_dpy) > 0) {
        XEvent event;
        XNextEvent(m_dpy, &event);
        if (event.type == SelectionRequest) serve(event.xselectionrequest);
        if (event.type == ClientMessage && event.xclient.message_type == wanted) {
          *message = event.xclient;
          return true;
        }
      }
      // Tested after the queue is drained, so an answer that has already arrived counts even if
      // the time is up.
      if (deadline.hasExpired()) return false;
      pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
      // Sleeps until the socket has data, for at most 50 ms a turn: with 5000 ms left it waits up
      // to 50, with 20 left up to 20.
      poll(&fd, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50)));
    }
  }

 private:
  void serve(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_dpy;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that the conversion was refused; it stays so unless a branch below
    // stores data.
    reply.property = None;
    // Old clients may leave the property out; the ICCCM then has the target's name used in its
    // place.
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == atom("TARGETS")) {
      std::vector<Atom> targets;
      for (const auto& [type, bytes] : m_data) targets.push_back(atom(type.constData()));
      XChangeProperty(m_dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets.data()),  // NOLINT: Xlib
                      static_cast<int>(targets.size()));
      reply.property = property;
    } else {
      for (const auto& [type, bytes] : m_data) {
        if (atom(type.constData()) != request.target) continue;
        XChangeProperty(m_dpy, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.constData()),  // NOLINT: Xlib
                        static_cast<int>(bytes.size()));
        // The loop goes on after a match, so if a type is listed twice the later bytes replace the
        // earlier ones.
        reply.property = property;
      }
    }
    XEvent event{};
    event.xselection = reply;
    // Sent after the property is written, since the requestor reads it as soon as it is notified.
    XSendEvent(m_dpy, request.requestor, False, NoEventMask, &event);
    XFlush(m_dpy);
  }

  Display* m_dpy;
  const DragData& m_data;
  Window m_window = 0;
};

}  // namespace

DropOutcome dragAndDrop(const QString& display, unsigned long target, QPoint at,
                        const DragData& data, std::chrono::milliseconds timeout) {
  DropOutcome outcome;
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (dpy == nullptr) {
    outcome.problem = QStringLiteral("cannot open display ") + display;
    return outcome;
  }
  {
    DragSource source(dpy, data);
    const Time time = source.serverTime();
    // Selection ownership should carry a real server time rather than CurrentTime; the position
    // and drop messages repeat the same one.
    XSetSelectionOwner(dpy, source.atom("XdndSelection"), source.window(), time);

    // The target's version of the protocol, from its XdndAware.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* aware = nullptr;
    long version = 0;
    if (XGetWindowProperty(dpy, target, source.atom("XdndAware"), 0, 1, False, XA_ATOM, &type,
                           &format, &items, &after, &aware) == Success &&
        aware != nullptr && items == 1) {
      // Xlib returns format 32 items as longs, hence the read through Atom. A target that states 4
      // gives 4, one that states 6 gives 5; without the property the version stays 0 and is
      // refused below.
      version = std::min(kVersion, static_cast<long>(*reinterpret_cast<Atom*>(aware)));  // NOLINT
    }
    if (aware != nullptr) XFree(aware);
    if (version < 3) {
      outcome.problem = QStringLiteral("the target window is not XdndAware (version 3 or later)");
    } else {
      // Up to three types in the message, all of them in XdndTypeList.
      std::vector<Atom> types;
      for (const auto& [name, bytes] : data) types.push_back(source.atom(name.constData()));
      XChangeProperty(dpy, source.window(), source.atom("XdndTypeList"), XA_ATOM, 32,
                      PropModeReplace,
                      reinterpret_cast<const unsigned char*>(types.data()),  // NOLINT: Xlib
                      static_cast<int>(types.size()));
      // The message has exactly three type slots: two types are padded with None, and five are cut
      // to the first three, after the full list has been stored.
      types.resize(3, None);
      const auto win = static_cast<long>(source.window());
      // The version goes in the top byte, and bit 0 says there are more than three types: version
      // 5 with four types gives 0x05000001.
      source.send(target, "XdndEnter", win, (version << 24) | (data.size() > 3 ? 1 : 0),
                  static_cast<long>(types[0]), static_cast<long>(types[1]),
                  static_cast<long>(types[2]));
      // Both root coordinates share one value, x in the upper 16 bits: (300, 200) becomes
      // 0x012C00C8.
      source.send(target, "XdndPosition", win, 0, (at.x() << 16) | at.y(), static_cast<long>(time),
                  static_cast<long>(source.atom("XdndActionCopy")));
      XClientMessageEvent status{};
      // Only one position is sent, so the first status that arrives decides the drop.
      if (!source.waitFor("XdndStatus", &status, timeout)) {
        outcome.problem = QStringLiteral("no XdndStatus from the target");
        // Tells the target that the drag is over, so it does not go on waiting for a drop.
        source.send(target, "XdndLeave", win, 0, 0, 0, 0);
      } else if ((status.data.l[1] & 1) == 0) {
        outcome.problem = QStringLiteral("the target does not accept the drop");
        source.send(target, "XdndLeave", win, 0, 0, 0, 0);
      } else {
        outcome.accepted = true;
        source.send(target, "XdndDrop", win, 0, static_cast<long>(time), 0, 0);
        XClientMessageEvent finished{};
        // The target asks for the data during this wait, so the timeout has to cover the transfer
        // too.
        if (source.waitFor("XdndFinished", &finished, timeout)) {
          outcome.finished = true;
          // Before version 5 the finish message has no success flag, so its arrival alone counts
          // as success.
          outcome.succeeded = version < 5 || (finished.data.l[1] & 1) != 0;
        } else {
          outcome.problem = QStringLiteral("no XdndFinished from the target");
        }
      }
    }
  }
  XCloseDisplay(dpy);
  return outcome;
}

}  // namespace x11_test
// NOLINTEND(cppcoreguidelines-pro-type-union-access)
