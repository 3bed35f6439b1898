#ifndef VORLA_TOOLKIT_QT_X11SELECTION_H
#define VORLA_TOOLKIT_QT_X11SELECTION_H

#include <xcb/xcb.h>

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/clipboardread.h"

class QSocketNotifier;

// One read of the CLIPBOARD selection's text on X11 that never blocks the
// event loop: a ConvertSelection request on a connection of its own,
// watched by a QSocketNotifier, with INCR transfers for large text.
// UTF8_STRING first, then STRING and TEXT, as Qt asks. An owner that never
// answers leaves it waiting: its user bounds the wait and deletes it, which
// closes the connection, so that a later answer goes nowhere.
class X11SelectionRead : public QObject {
 public:
  using Finished = std::function<void(const toolkit::ClipboardRead&)>;

  // Starts the read; finished runs once, from the event loop, when the owner
  // has answered (or there is none, or the display is out of reach).
  explicit X11SelectionRead(Finished finished, QObject* parent = nullptr);
  ~X11SelectionRead() override;
  X11SelectionRead(const X11SelectionRead&) = delete;
  X11SelectionRead& operator=(const X11SelectionRead&) = delete;
  X11SelectionRead(X11SelectionRead&&) = delete;
  X11SelectionRead& operator=(X11SelectionRead&&) = delete;

 private:
  void start();
  void askFor(std::size_t target);
  void readEvents();
  void selectionNotified(const xcb_selection_notify_event_t& event);
  void propertyChanged(const xcb_property_notify_event_t& event);
  // Takes the property's value and deletes it; false if the server refused.
  bool takeProperty(xcb_atom_t& type, std::string& value);
  void finish(toolkit::ClipboardRead::Result result);

  Finished m_finished;
  QTimer m_startSoon;
  xcb_connection_t* m_connection = nullptr;
  xcb_window_t m_window = 0;
  QSocketNotifier* m_notifier = nullptr;
  xcb_atom_t m_clipboard = 0;
  xcb_atom_t m_property = 0;
  xcb_atom_t m_incr = 0;
  std::vector<xcb_atom_t> m_targets;  // UTF8_STRING, STRING, TEXT
  std::size_t m_target = 0;           // the one asked for
  bool m_incremental = false;         // an INCR transfer under way
  bool m_done = false;
  std::string m_text;
};

#endif  // VORLA_TOOLKIT_QT_X11SELECTION_H
