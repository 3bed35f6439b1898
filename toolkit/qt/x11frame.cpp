/*
 * Finds out how wide a frame the window manager would put around a window of a given client size,
 * without showing one. It opens its own X connection, creates a window that is never mapped, gives
 * it the hints a form would have and asks for its frame extents. The answer arrives as a property,
 * which is awaited until a deadline. Zero margins can mean that no window manager was found; an
 * empty result means that the frame could not be learned.
 */
#include "x11frame.h"

#include "xcbsupport.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// These values index both kAtomNames and the interned atoms, so the names must keep this order;
// kAtoms, last, is the count.
enum Atom : std::size_t { kWmCheck, kSupported, kRequestExtents, kExtents, kMotifHints, kAtoms };
constexpr std::array<std::string_view, kAtoms> kAtomNames{
    "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS"};

// A window property as 32-bit items; empty when it is not there.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t name, xcb_atom_t type) {
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr),
      &std::free);
  // A missing property comes back with format 0 and so ends here as an empty list.
  if (!reply || reply->format != 32) return {};
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 16 bytes make 4 items.
  return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

// What Qt sets on the form's window: the motif hints for a title, a border
// and a menu with move and close, and the fixed size as WM_NORMAL_HINTS.
void giveFormHints(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t motifHints,
                   toolkit::Size size) {
  constexpr std::uint32_t kFunctionsAndDecorations = 0x3;
  constexpr std::uint32_t kResizeMoveClose = 0x2 | 0x4 | 0x20;
  constexpr std::uint32_t kBorderResizeTitleMenu = 0x2 | 0x4 | 0x8 | 0x10;
  const std::array<std::uint32_t, 5> motif{kFunctionsAndDecorations, kResizeMoveClose,
                                           kBorderResizeTitleMenu, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32,
                      motif.size(), motif.data());
  // ICCCM WM_SIZE_HINTS: flags, 4 obsolete fields, min, max, increments,
  // aspects, base size, gravity.
  constexpr std::uint32_t kMinSize = 1U << 4U;
  constexpr std::uint32_t kMaxSize = 1U << 5U;
  std::array<std::uint32_t, 18> hints{};
  hints[0] = kMinSize | kMaxSize;
  // Equal minimum and maximum fix the size: for 640 by 480, items 5 and 7 are 640 and items 6 and
  // 8 are 480.
  hints[5] = hints[7] = static_cast<std::uint32_t>(size.width);
  hints[6] = hints[8] = static_cast<std::uint32_t>(size.height);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
}

// Waits until the window's _NET_FRAME_EXTENTS is there, or the deadline.
std::optional<toolkit::FrameMargins> awaitExtents(xcb_connection_t* connection, xcb_window_t window,
                                                  xcb_atom_t extents, Clock::time_point deadline) {
  for (;;) {
    const std::vector<std::uint32_t> items =
        property32(connection, window, extents, XCB_ATOM_CARDINAL);
    if (items.size() == 4) {  // left, right, top, bottom
      // The margins are passed on in another order than the property's: 1, 2, 30, 4 becomes 1, 30,
      // 2, 4.
      return toolkit::FrameMargins{static_cast<int>(items[0]), static_cast<int>(items[2]),
                                   static_cast<int>(items[1]), static_cast<int>(items[3])};
    }
    // Until the property changes: discard what came, then wait for more.
    while (XcbReply<xcb_generic_event_t>(xcb_poll_for_event(connection), &std::free)) {
    }
    // Rounding up turns a remaining 0.4 ms into 1, so the loop does not give up early. When poll
    // times out, the property is read once more before the deadline ends the wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(connection) != 0) return std::nullopt;
    pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&server, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

std::optional<toolkit::FrameMargins> x11FrameFor(toolkit::Size clientSize,
                                                 std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);  // DISPLAY, as for Qt
  // xcb_connect returns an object even when it fails, and that object must be disconnected too, so
  // the closer is set up before the error check.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closer(connection,
                                                                            &xcb_disconnect);
  if (xcb_connection_has_error(connection) != 0) return std::nullopt;
  const xcb_window_t root = xcbRoot(connection, screenNumber);
  const auto interned = xcbAtoms(connection, kAtomNames);
  if (!interned) return std::nullopt;
  const std::array<xcb_atom_t, kAtoms>& atoms = *interned;

  if (property32(connection, root, atoms[kWmCheck], XCB_ATOM_WINDOW).size() != 1) {
    return toolkit::FrameMargins{};  // no window manager: no frame
  }
  const std::vector<std::uint32_t> supported =
      property32(connection, root, atoms[kSupported], XCB_ATOM_ATOM);
  // A manager that does not list the request cannot be expected to answer it, so give up now
  // instead of waiting out the deadline.
  if (std::find(supported.begin(), supported.end(), atoms[kRequestExtents]) == supported.end()) {
    return std::nullopt;
  }

  const xcb_window_t window = xcb_generate_id(connection);
  // Property events are selected as the window is created, before the request is sent, so that the
  // answer can wake poll.
  const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0,
                    static_cast<std::uint16_t>(clientSize.width),
                    static_cast<std::uint16_t>(clientSize.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
  // The hints go first because the server handles a connection's requests in order, and the
  // manager may base its answer on them.
  giveFormHints(connection, window, atoms[kMotifHints], clientSize);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = atoms[kRequestExtents];
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): xcb takes the event as bytes
  const auto* bytes = reinterpret_cast<const char*>(&request);
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, bytes);
  xcb_flush(connection);
  const auto frame = awaitExtents(connection, window, atoms[kExtents], deadline);
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  return frame;
}
