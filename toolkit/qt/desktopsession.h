#ifndef VORLA_TOOLKIT_DESKTOPSESSION_H
#define VORLA_TOOLKIT_DESKTOPSESSION_H

#include <QByteArray>
#include <QString>

// What a program sets up before its application object exists, so that it
// looks and behaves alike on the desktops people run: X11 at any scale,
// Wayland with or without XWayland, and no desktop at all.
namespace desktopsession {

// Scales every window by a whole factor, the desktop's scale rounded to the
// nearest integer with halves down (1.25 and 1.5 give 1, 1.75 and 2 give 2),
// so that each logical pixel is exactly k x k device pixels, and draws text
// at 96 dpi per logical pixel, as a program that is not DPI-aware looks. A
// rounding policy or scale factor the user sets in the environment still
// applies.
void useWholeScaleFactor();

// Once the application object exists: sizes the application font for 96
// dpi per logical pixel, so text keeps its size against the layout whatever
// dots per inch the desktop names (they only choose the whole factor above).
void drawTextAt96Dpi();

// Qt draws text unhinted while it scales by any factor. Where its factors
// come out at one device pixel per logical pixel (a desktop at 192 dpi whose
// screen is too small for the window at 2), gives the application font the
// hinting text has where nothing scales (Xft.hintstyle, else fontconfig's),
// so that it looks pixel for pixel as at 96 dpi.
void hintTextAsUnscaled();

// Outside a login session (a bare X server, a CI job) there is no
// XDG_RUNTIME_DIR, and Qt says so on stderr. Names a private folder,
// "<program>-runtime-<uid>", in the temporary folder (TMPDIR when it names an
// existing folder, else /tmp): created by us, or already ours and closed to
// others, and no symbolic link. Leaves the environment alone when no such
// folder can be had.
void provideRuntimeDirectory(const char* program);

// The runtime folder provideRuntimeDirectory would name for this user, or
// an empty path when none can be had.
QByteArray privateRuntimeDirectory(const char* program);

// Chooses the platform when the user has not (QT_QPA_PLATFORM unset): X11
// when an X server answers at DISPLAY, so windows are placed where they ask
// to be, even inside a Wayland session; else Wayland when a compositor
// answers at WAYLAND_DISPLAY. Returns an empty string on success, or what
// was tried when no display answers.
QString choosePlatform();

// Says on stderr, in one line, that the program found no display:
// "<program>: cannot open a display (<why>)".
void reportNoDisplay(const char* program, const QString& why);

// While it lives, Qt's messages are held back. Where the platform cannot
// start and Qt would abort, it ends the process instead, with status 1 and
// reportNoDisplay's line, naming the platform and Qt's reason. Made just
// before the application object and ended as soon as that is constructed,
// it then passes on what it held back.
class StartWatch {
 public:
  explicit StartWatch(const char* program);
  ~StartWatch();
  StartWatch(const StartWatch&) = delete;
  StartWatch& operator=(const StartWatch&) = delete;
};

}  // namespace desktopsession

#endif  // VORLA_TOOLKIT_DESKTOPSESSION_H
