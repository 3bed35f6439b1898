#ifndef VORLA_TOOLKIT_QT_XCBSUPPORT_H
#define VORLA_TOOLKIT_QT_XCBSUPPORT_H

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

// What the backend's X11 parts share on connections of their own.

// xcb's replies and events are malloc'ed.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The root window of the screen xcb_connect named.
inline xcb_window_t xcbRoot(xcb_connection_t* connection, int screenNumber) {
  auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screen.rem > 1; ++i) xcb_screen_next(&screen);
  return screen.data->root;
}

// The atoms of names, asked for in one round trip; nothing when the server
// refused one.
template <std::size_t N>
std::optional<std::array<xcb_atom_t, N>> xcbAtoms(xcb_connection_t* connection,
                                                  const std::array<std::string_view, N>& names) {
  std::array<xcb_intern_atom_cookie_t, N> cookies{};
  for (std::size_t i = 0; i < N; ++i) {
    cookies.at(i) = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names.at(i).size()),
                                    names.at(i).data());
  }
  std::array<xcb_atom_t, N> atoms{};
  bool refused = false;
  for (std::size_t i = 0; i < N; ++i) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookies.at(i), nullptr), &std::free);
    refused = refused || !reply;  // every reply is taken, so none is left queued
    if (reply) atoms.at(i) = reply->atom;
  }
  if (refused) return std::nullopt;
  return atoms;
}

#endif  // VORLA_TOOLKIT_QT_XCBSUPPORT_H
