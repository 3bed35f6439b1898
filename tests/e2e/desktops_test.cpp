// The desktops people run: scaled X11 screens, a window manager, other
// keyboard layouts, Wayland with and without XWayland, and no display.
#define XK_CYRILLIC
#include <X11/keysymdef.h>

#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>

#include <ostream>
#include <string>

#include "case_name.h"
#include "e2e_fixture.h"
#include "launcher.h"
#include "weston.h"

namespace vorla_e2e {
namespace {

struct ScaleCase {
  const char* name;
  QByteArray xResources;
  const char* scaleFactor;  // QT_SCALE_FACTOR, or nullptr
  friend std::ostream& operator<<(std::ostream& out, const ScaleCase& c) { return out << c.name; }
};

SessionOptions scaledDesktop(const ScaleCase& c) {
  SessionOptions options;
  options.scale = 2;
  options.server.screen = QStringLiteral("3840x2160x24");
  options.xResources = c.xResources;
  if (c.scaleFactor != nullptr) {
    options.adjustEnvironment = [factor =
                                     QString::fromLatin1(c.scaleFactor)](QProcessEnvironment& env) {
      env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    };
  }
  return options;
}

// Each logical pixel is 2 x 2 device pixels, placement included; the start
// has already checked every pixel of the empty grid at that scale.
class ScaleTest : public VorlaE2e, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  ScaleTest() : VorlaE2e(scaledDesktop(GetParam())) {}
};

TEST_P(ScaleTest, EveryLogicalPixelIsTwoByTwoDevicePixels) {
  const auto g = session.desktop().geometry(session.window());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(QRect(g->x, g->y, g->width, g->height), QRect(826, 402, 2472, 1242));
  EXPECT_EQ(session.layout().clientRect(), QRect(826, 402, 2472, 1242));

  // A random field, read with every pixel checked: bodies 18 x 38, lines 2
  // pixels wide.
  session.key(XK_z);
  Field random;
  EXPECT_TRUE(firstLivingField(&random, "a random field at scale 2"));

  // Text at twice its size at scale 1, neither larger nor smaller.
  VorlaSession plain;
  ASSERT_TRUE(plain.start());
  for (const Button button : {Button::Start, Button::Zufall}) {
    const QRect once = textBox(plain, button);
    const QRect twice = textBox(session, button);
    ASSERT_FALSE(once.isEmpty());
    EXPECT_NEAR(twice.width(), 2 * once.width(), 3)
        << "text widths " << once.width() << ", " << twice.width();
    EXPECT_NEAR(twice.height(), 2 * once.height(), 3)
        << "text heights " << once.height() << ", " << twice.height();
  }
}

const ScaleCase kScaleCases[] = {
    {"Xft.dpi 192", "Xft.dpi: 192\n", nullptr},
    {"Xft.dpi 168 rounds up", "Xft.dpi: 168\n", nullptr},
    {"QT_SCALE_FACTOR 2", {}, "2"},
};
INSTANTIATE_TEST_SUITE_P(Desktops, ScaleTest, ::testing::ValuesIn(kScaleCases),
                         caseName<ScaleCase>);

// Scales below 1.75 round down to 1, and 192 dpi on a 1920 x 1080 screen,
// too small for the framed window at 2, falls to 1: the window, texts
// included, looks exactly as at 96 dpi.
class UnscaledDpiTest : public VorlaE2e, public ::testing::WithParamInterface<int> {
 protected:
  UnscaledDpiTest() : VorlaE2e(atDpi(GetParam())) {}
  static SessionOptions atDpi(int dpi) {
    SessionOptions options;
    options.xResources = "Xft.dpi: " + QByteArray::number(dpi) + '\n';
    return options;
  }
};

TEST_P(UnscaledDpiTest, LooksPixelForPixelAsAt96Dpi) {
  VorlaSession at96(atDpi(96));
  ASSERT_TRUE(at96.start());
  const QRect client = session.layout().clientRect();
  ASSERT_EQ(client, at96.layout().clientRect());
  const QImage expected = at96.desktop().grab(client).image;
  const QImage seen = session.desktop().grab(client).image;
  ASSERT_FALSE(expected.isNull());
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x)
      differing += expected.pixel(x, y) != seen.pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << "pixels of the window differ from the window at 96 dpi";
  if (differing != 0) saveScreenOfFailedTest(at96, QStringLiteral("-at-96-dpi"));
}

INSTANTIATE_TEST_SUITE_P(Desktops, UnscaledDpiTest, ::testing::Values(120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Xft_dpi_" + std::to_string(info.param);
                         });

// 192 dpi on a 1920 x 1080 screen, too small for the framed window at 2,
// falls to scale 1: the window at its place and size, its text at the size
// of 96 dpi, and the start has read every pixel of the grid at scale 1.
class TooSmallForScaleTwoTest : public VorlaE2e {
 protected:
  TooSmallForScaleTwoTest() : VorlaE2e(at192Dpi()) {}
  static SessionOptions at192Dpi() {
    SessionOptions options;
    options.xResources = "Xft.dpi: 192\n";
    return options;
  }
};

TEST_F(TooSmallForScaleTwoTest, FallsToScaleOneAtItsPlace) {
  const auto g = session.desktop().geometry(session.window());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(QRect(g->x, g->y, g->width, g->height), QRect(413, 201, 1236, 621));
  // Text of its size at 96 dpi, to a pixel.
  VorlaSession at96;
  ASSERT_TRUE(at96.start());
  for (const Button button : {Button::Start, Button::Zufall}) {
    const QRect plain = textBox(at96, button);
    const QRect seen = textBox(session, button);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(seen.width(), plain.width(), 1);
    EXPECT_NEAR(seen.height(), plain.height(), 1);
  }
}

// Russian active, US second: the keys that carry P, Z and L in the US
// layout type Cyrillic letters, and still click their buttons.
class RussianLayoutTest : public VorlaE2e, public ::testing::WithParamInterface<unsigned> {
 protected:
  RussianLayoutTest() : VorlaE2e(russianAndUs()) {}
  static SessionOptions russianAndUs() {
    SessionOptions options;
    options.setupCommands = {{"setxkbmap", "-layout", "ru,us"}};
    return options;
  }
};

TEST_P(RussianLayoutTest, LatinLetterKeysStopFillAndClear) {
  const unsigned modifiers = GetParam();
  session.key(XK_Cyrillic_ze, modifiers);  // P: "Sto&pp"
  session.key(XK_Cyrillic_ya, modifiers);  // Z: "&Zufall"
  Field random;
  ASSERT_TRUE(randomField(Field{}, &random)) << "the animation must have stopped";
  session.key(XK_Cyrillic_de, modifiers);  // L: "&leer"
  EXPECT_TRUE(session.waitForSteadyField(Field{}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, RussianLayoutTest, ::testing::Values(kNoModifier, kAlt),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return std::string(info.param == kAlt ? "with_Alt" : "alone");
                         });

class WindowManagerTest : public VorlaE2e {
 protected:
  WindowManagerTest() : VorlaE2e(underOpenbox()) {}
  static SessionOptions underOpenbox() {
    SessionOptions options;
    options.windowManager = {"openbox"};
    return options;
  }
};

TEST_F(WindowManagerTest, FrameSitsInPlaceAndOffersNoResizeOrMaximise) {
  Desktop& desktop = session.desktop();
  const auto g = desktop.geometry(session.window());
  ASSERT_TRUE(g.has_value());
  const auto extents = desktop.property(session.window(), "_NET_FRAME_EXTENTS");
  ASSERT_TRUE(extents.has_value() && extents->items.size() == 4);
  const auto left = static_cast<int>(extents->items[0]);
  const auto top = static_cast<int>(extents->items[2]);
  if (programUnderTest().underWine()) {
    // Wine keeps the client area where its own dialog frame would leave it
    // and lets the window manager's frame, of another size, wrap it.
    EXPECT_EQ(QPoint(g->x, g->y), programUnderTest().bareClientOrigin(1)) << "the client area";
  } else {
    EXPECT_EQ(QPoint(g->x - left, g->y - top), QPoint(413, 201)) << "the frame's top-left corner";
  }
  EXPECT_EQ(QSize(g->width, g->height), QSize(1236, 621));

  const auto limits = desktop.sizeLimits(session.window());
  EXPECT_EQ(QSize(limits.minWidth, limits.minHeight), QSize(1236, 621));
  EXPECT_EQ(QSize(limits.maxWidth, limits.maxHeight), QSize(1236, 621));

  const auto allowed = desktop.property(session.window(), "_NET_WM_ALLOWED_ACTIONS");
  ASSERT_TRUE(allowed.has_value());
  const QStringList actions = desktop.atomNames(*allowed);
  for (const char* action :
       {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_FALSE(actions.contains(QLatin1String(action)))
        << action << " in " << actions.join(' ').toStdString();
  }
  for (const char* action : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"}) {
    EXPECT_TRUE(actions.contains(QLatin1String(action))) << action << " missing";
  }

  // The cells answer inside the frame as they do without one.
  session.key(XK_p);
  session.clickCell({40, 12});
  EXPECT_TRUE(session.waitForSteadyField(Field::withLiving({{40, 12}})));
}

// What the program says when it finds no display, and how it ends.
struct NoDisplayCase {
  const char* name;
  const char* display;   // DISPLAY, or nullptr for unset
  const char* platform;  // QT_QPA_PLATFORM, or nullptr for unset
  const char* output;    // all the program prints
  friend std::ostream& operator<<(std::ostream& out, const NoDisplayCase& c) {
    return out << c.name;
  }
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, OneLineAndStatusOne) {
  const NoDisplayCase& c = GetParam();
  ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4711")))
      << "an X server listens at :4711";
  QProcessEnvironment env = x11_test::bareSessionEnvironment(QString());
  env.remove(QStringLiteral("DISPLAY"));
  if (c.display != nullptr) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
  if (c.platform != nullptr)
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));

  const x11_test::CommandResult result = x11_test::runCommand({linuxProgram()}, env);
  ASSERT_TRUE(result.status.has_value()) << "the program did not end";
  EXPECT_FALSE(result.status->crashed) << result.status->describe();
  EXPECT_EQ(result.status->code, 1);
  EXPECT_EQ(result.output.toStdString(), c.output);
}

const NoDisplayCase kNoDisplayCases[] = {
    {"DISPLAY unset", nullptr, nullptr,
     "vorla: cannot open a display (DISPLAY is not set, WAYLAND_DISPLAY is not set)\n"},
    {"DISPLAY names no server", ":4711", nullptr,
     "vorla: cannot open a display (no X server answers at DISPLAY=:4711, WAYLAND_DISPLAY is not "
     "set)\n"},
    {"the user names xcb", ":4711", "xcb",
     "vorla: cannot open a display (platform xcb: could not connect to display :4711)\n"},
};
INSTANTIATE_TEST_SUITE_P(Desktops, NoDisplayTest, ::testing::ValuesIn(kNoDisplayCases),
                         caseName<NoDisplayCase>);

// Inside a Wayland session with XWayland the program runs on X11, where it
// keeps its frame; with Wayland alone it runs natively.
class WaylandSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(weston.start(&error)) << error.toStdString();
  }
  bool startProgram(const QProcessEnvironment& env, QString* error) {
    return program.start(linuxProgram(), {}, env, stderrPath(), error);
  }
  QString stderrPath() const { return weston.runtimeFolder() + QStringLiteral("/vorla.stderr"); }
  std::string programStderr() const {
    QFile file(stderrPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  x11_test::Weston weston;
  ChildProcess program;
};

TEST_F(WaylandSessionTest, WithXWaylandItIsAnX11WindowOfItsSize) {
  Desktop desktop;
  QString error;
  ASSERT_TRUE(desktop.open(weston.xDisplay(), &error)) << error.toStdString();
  QProcessEnvironment env = weston.environment();
  env.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.waylandDisplay());
  env.insert(QStringLiteral("DISPLAY"), weston.xDisplay());
  x11_test::LaunchRequest request;
  request.program = linuxProgram();
  request.environment = env;
  request.stderrPath = stderrPath();
  request.title = QStringLiteral("vorla");
  const auto launched = x11_test::launch(program, desktop, request, &error);
  ASSERT_TRUE(launched.has_value()) << error.toStdString() << "; stderr:\n" << programStderr();
  const auto g = desktop.geometry(launched->window);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(QSize(g->width, g->height), QSize(1236, 621));
  EXPECT_TRUE(program.running());
  EXPECT_EQ(programStderr(), "");
}

TEST_F(WaylandSessionTest, WithWaylandAloneItRunsNatively) {
  QProcessEnvironment env = weston.environment();
  env.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.waylandDisplay());
  QString error;
  ASSERT_TRUE(startProgram(env, &error)) << error.toStdString();
  // It keeps running: a program that cannot start ends within this time.
  pause(milliseconds(3000));
  EXPECT_TRUE(program.running()) << "it ended; stderr:\n" << programStderr();
  EXPECT_EQ(programStderr(), "");
}

}  // namespace
}  // namespace vorla_e2e
