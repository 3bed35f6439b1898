#include "x11selection.h"

#include "xcbsupport.h"

#include <QSocketNotifier>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// Latin-1, as STRING and the older TEXT owners send it, to UTF-8.
void appendLatin1(std::string& utf8, std::string_view latin1) {
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
}

}  // namespace

X11SelectionRead::X11SelectionRead(Finished finished, QObject* parent)
    : QObject(parent), m_finished(std::move(finished)) {
  // From the event loop, so that finished never runs inside the caller.
  m_startSoon.setSingleShot(true);
  connect(&m_startSoon, &QTimer::timeout, this, &X11SelectionRead::start);
  m_startSoon.start(0);
}

X11SelectionRead::~X11SelectionRead() {
  delete m_notifier;
  // Closing the connection destroys its window: a later answer goes nowhere.
  if (m_connection != nullptr) xcb_disconnect(m_connection);
}

void X11SelectionRead::start() {
  int screenNumber = 0;
  // The display Qt opened, named by DISPLAY as for Qt.
  m_connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(m_connection) != 0) {
    finish(toolkit::ClipboardRead::Result::NoAnswer);
    return;
  }
  const xcb_window_t root = xcbRoot(m_connection, screenNumber);

  // An input-only window that only asks and receives: its property carries
  // the text, and property changes drive an INCR transfer.
  m_window = xcb_generate_id(m_connection);
  const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    &eventMask);

  constexpr std::array<std::string_view, 6> kNames{
      "CLIPBOARD", "VORLA_CLIPBOARD_TEXT", "INCR", "UTF8_STRING", "STRING", "TEXT"};
  const auto interned = xcbAtoms(m_connection, kNames);
  if (!interned) {
    finish(toolkit::ClipboardRead::Result::NoAnswer);
    return;
  }
  const std::array<xcb_atom_t, kNames.size()>& atoms = *interned;
  m_clipboard = atoms[0];
  m_property = atoms[1];
  m_incr = atoms[2];
  m_targets = {atoms[3], atoms[4], atoms[5]};

  m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
  connect(m_notifier, &QSocketNotifier::activated, this, &X11SelectionRead::readEvents);
  askFor(0);
}

void X11SelectionRead::askFor(std::size_t target) {
  m_target = target;
  xcb_convert_selection(m_connection, m_window, m_clipboard, m_targets.at(target), m_property,
                        XCB_CURRENT_TIME);
  xcb_flush(m_connection);
}

void X11SelectionRead::readEvents() {
  // Every event xcb holds, also those it read while waiting for a reply:
  // the notifier only tells of bytes still on the socket.
  while (!m_done) {
    const XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection), &std::free);
    if (!event) break;
    switch (event->response_type & 0x7F) {
      case XCB_SELECTION_NOTIFY:
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): xcb's event union
        selectionNotified(*reinterpret_cast<const xcb_selection_notify_event_t*>(event.get()));
        break;
      case XCB_PROPERTY_NOTIFY:
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): xcb's event union
        propertyChanged(*reinterpret_cast<const xcb_property_notify_event_t*>(event.get()));
        break;
      default:
        break;
    }
  }
  if (!m_done && xcb_connection_has_error(m_connection) != 0) {
    finish(toolkit::ClipboardRead::Result::NoAnswer);
  }
}

void X11SelectionRead::selectionNotified(const xcb_selection_notify_event_t& event) {
  if (event.requestor != m_window || event.selection != m_clipboard) return;
  if (event.property == XCB_NONE) {
    // This target refused (or no one owns the selection): the next one.
    if (m_target + 1 < m_targets.size()) {
      askFor(m_target + 1);
    } else {
      finish(toolkit::ClipboardRead::Result::NoText);
    }
    return;
  }
  xcb_atom_t type = XCB_NONE;
  std::string value;
  if (!takeProperty(type, value)) {
    finish(toolkit::ClipboardRead::Result::NoText);
    return;
  }
  if (type == m_incr) {
    // Deleting the property asked the owner for the first piece.
    m_incremental = true;
    return;
  }
  if (type == m_targets[0]) {
    m_text = std::move(value);
  } else {
    appendLatin1(m_text, value);
  }
  finish(m_text.empty() ? toolkit::ClipboardRead::Result::NoText
                        : toolkit::ClipboardRead::Result::Text);
}

void X11SelectionRead::propertyChanged(const xcb_property_notify_event_t& event) {
  if (!m_incremental || event.window != m_window || event.atom != m_property ||
      event.state != XCB_PROPERTY_NEW_VALUE) {
    return;
  }
  xcb_atom_t type = XCB_NONE;
  std::string piece;
  if (!takeProperty(type, piece)) {
    finish(toolkit::ClipboardRead::Result::NoText);
    return;
  }
  if (piece.empty()) {  // an empty piece ends the transfer
    finish(m_text.empty() ? toolkit::ClipboardRead::Result::NoText
                          : toolkit::ClipboardRead::Result::Text);
    return;
  }
  if (type == m_targets[0]) {
    m_text += piece;
  } else {
    appendLatin1(m_text, piece);
  }
}

bool X11SelectionRead::takeProperty(xcb_atom_t& type, std::string& value) {
  // The X server answers at once, whatever the selection's owner does.
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(m_connection,
                             xcb_get_property(m_connection, 1, m_window, m_property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                             nullptr),
      &std::free);
  if (!reply) return false;
  type = reply->type;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  value.assign(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  return true;
}

void X11SelectionRead::finish(toolkit::ClipboardRead::Result result) {
  if (m_done) return;
  m_done = true;
  if (m_notifier != nullptr) m_notifier->setEnabled(false);
  toolkit::ClipboardRead read{result, {}};
  if (result == toolkit::ClipboardRead::Result::Text) read.text = std::exchange(m_text, {});
  if (m_finished) m_finished(read);
}
