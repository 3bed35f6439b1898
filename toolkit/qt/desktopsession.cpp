/*
 * Settles how a Qt program meets the desktop it starts on: scale factor, font size and hinting,
 * platform plugin, runtime directory and what is printed when no display opens. The scale settings
 * and the platform choice must come before the QGuiApplication is constructed, since Qt reads them
 * then; the font functions need it to exist, as they rewrite its font. A StartWatch alive during
 * that construction holds Qt's messages in globals, to be replayed afterwards or, on a fatal one,
 * reduced to a single line.
 */
#include "desktopsession.h"

#include <qpa/qplatformnativeinterface.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

// Finding the display needs both client libraries, built in where found.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && defined(VORLA_HAVE_XCB) && \
    defined(VORLA_HAVE_WAYLAND)
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>
#define VORLA_FREEDESKTOP 1
#endif
#ifdef VORLA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace desktopsession {

namespace {
constexpr qreal kClassicDpi = 96;
}

// RoundPreferFloor rounds up only from .75: a factor of 1.5 becomes 1, and 1.75 becomes 2.
void useWholeScaleFactor() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  // Style metrics that follow the font's dpi.
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

void drawTextAt96Dpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QFont font = QGuiApplication::font();
  if (font.pointSizeF() <= 0) return;  // sized in pixels already
  // A 10 point font on a 120 dpi screen becomes 8 points, as tall in pixels there as 10 points at
  // 96 dpi. The result becomes the application's font, so a second call would shrink it again, to
  // 6.4.
  font.setPointSizeF(font.pointSizeF() * kClassicDpi / screen->logicalDotsPerInchY());
  QGuiApplication::setFont(font);
}

// Asks the xcb plugin's setting first, then, where built in, fontconfig's for the application's
// font family, and keeps full hinting if neither answers.
void hintTextAsUnscaled() {
  QFont::HintingPreference preference = QFont::PreferFullHinting;  // Qt's last resort
  // Qt's xcb plugin hands Xft.hintstyle over as its value plus one, 0 when unset.
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  void* const hintStyle = native == nullptr ? nullptr
                                            : native->nativeResourceForScreen(
                                                  "hintstyle", QGuiApplication::primaryScreen());
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a number in a pointer
  const auto resource = reinterpret_cast<qintptr>(hintStyle);
  if (resource > 0) {
    const std::array<QFont::HintingPreference, 4> kByStyle{
        QFont::PreferNoHinting, QFont::PreferVerticalHinting, QFont::PreferFullHinting,
        QFont::PreferFullHinting};
    // Undoes the plus one: slight hinting, 1 in Xft, arrives as 2 and picks index 1, vertical
    // hinting. Larger values are clamped to the last entry.
    preference = kByStyle.at(std::min<std::size_t>(resource - 1, kByStyle.size() - 1));
  }
#ifdef VORLA_HAVE_FONTCONFIG
  else {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = QGuiApplication::font().family().toUtf8();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): fontconfig's UTF-8 type
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // fontconfig wants both substitutions before a match, the configuration's rules first and the
    // defaults second.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    int style = FC_HINT_FULL;
    if (match != nullptr && FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style) == FcResultMatch) {
      preference = style == FC_HINT_NONE     ? QFont::PreferNoHinting
                   : style == FC_HINT_SLIGHT ? QFont::PreferVerticalHinting
                                             : QFont::PreferFullHinting;
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
#endif
  QFont font = QGuiApplication::font();
  font.setHintingPreference(preference);
  QGuiApplication::setFont(font);
}

#ifdef VORLA_FREEDESKTOP

// Makes, or finds from an earlier run, a directory such as /tmp/app-runtime-1000 and returns its
// path, or an empty one on failure. mkdir's result is ignored because an existing directory is
// normal; the check after it decides.
QByteArray privateRuntimeDirectory(const char* program) {
  // Empty when TMPDIR names no existing folder: never fall back to the root.
  QString base = QDir::tempPath();
  if (base.isEmpty()) base = QStringLiteral("/tmp");
  QByteArray path =
      QFile::encodeName(base) + '/' + program + "-runtime-" + QByteArray::number(getuid());
  ::mkdir(path.constData(), 0700);
  struct stat info {};
  // lstat does not follow a symbolic link, so a link in the directory's place is refused, as is
  // another user's directory or a mode other than 0700.
  if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0777) != 0700)
    return {};
  return path;
}

void provideRuntimeDirectory(const char* program) {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QByteArray path = privateRuntimeDirectory(program);
  if (!path.isEmpty()) qputenv("XDG_RUNTIME_DIR", path);
}

namespace {

bool xServerAnswers(const QByteArray& display) {
  xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
  // xcb_connect never returns null; failure shows only in the error state, and even a failed
  // connection has to be disconnected.
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

bool waylandCompositorAnswers(const QByteArray& display) {
  wl_display* connection = wl_display_connect(display.constData());
  if (connection == nullptr) return false;
  wl_display_disconnect(connection);
  return true;
}

}  // namespace

// Returns an empty string when there is nothing to report, otherwise why neither display answered,
// such as "DISPLAY is not set, WAYLAND_DISPLAY is not set". A platform already set in the
// environment is left alone. X is tried first, so a Wayland session that also offers an X server
// gets xcb.
QString choosePlatform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
  const QByteArray x = qgetenv("DISPLAY");
  if (!x.isEmpty() && xServerAnswers(x)) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return {};
  }
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (!wayland.isEmpty() && waylandCompositorAnswers(wayland)) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    return {};
  }
  const QString triedX =
      x.isEmpty()
          ? QStringLiteral("DISPLAY is not set")
          : QStringLiteral("no X server answers at DISPLAY=%1").arg(QString::fromLocal8Bit(x));
  const QString triedWayland =
      wayland.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                        : QStringLiteral("no Wayland compositor answers at WAYLAND_DISPLAY=%1")
                              .arg(QString::fromLocal8Bit(wayland));
  return triedX + QStringLiteral(", ") + triedWayland;
}

#else

QByteArray privateRuntimeDirectory(const char* program) { return {}; }
void provideRuntimeDirectory() {}
QString choosePlatform() { return {}; }

#endif

void reportNoDisplay(const char* program, const QString& why) {
  std::fprintf(stderr, "%s: cannot open a display (%s)\n", program, why.toLocal8Bit().constData());
  std::fflush(stderr);
}

namespace {

// The context's strings are literals of the code that logged, so they outlive it.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

// Borrowed from StartWatch's caller, so the string must outlive the watch.
const char* g_program = nullptr;
QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_held;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    g_held.push_back({type, context.file, context.line, context.function, context.category, text});
    return;
  }
  // The first warning says why (e.g. "could not connect to display :9"); the
  // fatal message after it only tells the user to reinstall.
  QString why = text.section(QLatin1Char('\n'), 0, 0);
  for (const HeldMessage& held : g_held) {
    if (held.type == QtWarningMsg || held.type == QtCriticalMsg) {
      why = held.text;
      break;
    }
  }
  reportNoDisplay(g_program, QStringLiteral("platform %1: %2")
                                 .arg(QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")), why));
  // Returning would let Qt abort the process after a fatal message; this ends it with status 1,
  // running no destructors or exit handlers.
  std::_Exit(1);
}

}  // namespace

StartWatch::StartWatch(const char* program) {
  g_program = program;
  g_previousHandler = qInstallMessageHandler(holdMessage);
}

StartWatch::~StartWatch() {
  // Restored first, so that the replay goes to the previous handler and not back into holdMessage,
  // which would append to g_held during the loop.
  qInstallMessageHandler(g_previousHandler);
  for (const HeldMessage& held : g_held) {
    const QMessageLogContext context(held.file, held.line, held.function, held.category);
    qt_message_output(held.type, context, held.text);
  }
  g_held.clear();
}

}  // namespace desktopsession
