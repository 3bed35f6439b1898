// The Windows program at the dots per inch Wine is set to (LogPixels in the
// prefix's registry) on screens of several sizes: a whole scale, 1 up to
// 144 dpi and wherever the window would not fit at 2, with the window then
// looking exactly as at 96 dpi; at 2 everything twice the size. Under Wine
// only: the Linux program takes its scale from the X resources.
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

// Where Wine reads the dots per inch; both are written.
const char* const kDpiKeys[] = {
    R"(HKCU\Control Panel\Desktop)",
    R"(HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts)",
};

std::vector<QStringList> setLogPixels(int dpi) {
  const QString runner = programUnderTest().command;
  std::vector<QStringList> commands;
  for (const char* key : kDpiKeys) {
    commands.push_back({runner, QStringLiteral("reg"), QStringLiteral("add"),
                        QString::fromLatin1(key), QStringLiteral("/v"), QStringLiteral("LogPixels"),
                        QStringLiteral("/t"), QStringLiteral("REG_DWORD"), QStringLiteral("/d"),
                        QString::number(dpi), QStringLiteral("/f")});
  }
  // The settings reach the program once the prefix's server has ended.
  commands.push_back({runner, QStringLiteral("--wait")});
  return commands;
}

SessionOptions atDpi(int dpi, const char* screen, int scale) {
  SessionOptions options;
  options.server.screen = QString::fromLatin1(screen);
  options.scale = scale;
  options.windowMayMove = true;
  options.setupCommands = setLogPixels(dpi);
  return options;
}

// The panel with its buttons and their captions, as the screen shows it.
QImage panelPicture(VorlaSession& session) {
  const ScreenLayout& layout = session.layout();
  const QRect panel(layout.inClient(0, ScreenLayout::kPanelY),
                    QSize(layout.device(ScreenLayout::kClientWidth),
                          layout.device(ScreenLayout::kClientHeight - ScreenLayout::kPanelY)));
  return session.desktop().grab(panel).image;
}

class WineDpiTest : public ::testing::Test {
 protected:
  // The prefix is the run's: the other tests find it at 96 dpi again.
  void TearDown() override {
    for (const QStringList& command : setLogPixels(96))
      x11_test::runCommand(command, QProcessEnvironment::systemEnvironment());
  }

  // Starts the program at dpi on screen, expecting scale; checks the
  // client area's size and that it lies on the screen. The start has read
  // every pixel of the grid at that scale.
  ::testing::AssertionResult startAt(VorlaSession& session, const char* screen) {
    if (auto started = session.start(); !started) return started;
    const auto g = session.desktop().geometry(session.window());
    const auto root = session.desktop().geometry(session.desktop().rootWindow());
    if (!g || !root) return ::testing::AssertionFailure() << "no window geometry";
    const int k = session.layout().scale();
    const QRect client(g->x, g->y, g->width, g->height);
    if (client.size() != QSize(1236 * k, 621 * k)) {
      return ::testing::AssertionFailure() << "on " << screen << " the client area is " << g->width
                                           << "x" << g->height << ", not at scale " << k;
    }
    if (!QRect(0, 0, root->width, root->height).contains(client)) {
      return ::testing::AssertionFailure() << "on " << screen << " the client area at " << g->x
                                           << "," << g->y << " leaves the screen";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(WineDpiTest, ScaleOneLooksPixelForPixelAsAt96Dpi) {
  QImage at96;
  {
    VorlaSession plain(atDpi(96, "1920x1080x24", 1));
    ASSERT_TRUE(startAt(plain, "1920x1080"));
    at96 = panelPicture(plain);
  }
  struct Case {
    int dpi;
    const char* screen;
  };
  for (const Case& c :
       {Case{120, "1366x768x24"}, Case{144, "1920x1080x24"}, Case{192, "1920x1080x24"}}) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi on " + c.screen);
    VorlaSession session(atDpi(c.dpi, c.screen, 1));
    ASSERT_TRUE(startAt(session, c.screen));
    const QImage seen = panelPicture(session);
    ASSERT_EQ(seen.size(), at96.size());
    int differing = 0;
    for (int y = 0; y < seen.height(); ++y) {
      for (int x = 0; x < seen.width(); ++x) differing += seen.pixel(x, y) != at96.pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << "pixels of the buttons and captions differ from 96 dpi";
    if (differing != 0) saveScreenOfFailedTest(session, QString::number(c.dpi));
  }
}

TEST_F(WineDpiTest, ScaleTwoDoublesTheWindowTheTextAndTheCells) {
  std::vector<QRect> captionsAt96;
  {
    VorlaSession plain(atDpi(96, "1920x1080x24", 1));
    ASSERT_TRUE(startAt(plain, "1920x1080"));
    for (const Button button : {Button::Start, Button::Zufall})
      captionsAt96.push_back(textBox(plain, button));
  }
  VorlaSession session(atDpi(192, "3840x2160x24", 2));
  ASSERT_TRUE(startAt(session, "3840x2160"));
  std::size_t i = 0;
  for (const Button button : {Button::Start, Button::Zufall}) {
    const QRect once = captionsAt96.at(i++);
    const QRect twice = textBox(session, button);
    ASSERT_FALSE(once.isEmpty());
    EXPECT_NEAR(twice.width(), 2 * once.width(), 3)
        << "text widths " << once.width() << ", " << twice.width();
    EXPECT_NEAR(twice.height(), 2 * once.height(), 3)
        << "text heights " << once.height() << ", " << twice.height();
  }
  // A click on a cell toggles that cell, stopped or not.
  session.key(XK_p);
  session.clickCell({37, 11});
  EXPECT_TRUE(session.waitForCell({37, 11}, true));
  if (HasFailure()) saveScreenOfFailedTest(session);
}

}  // namespace
}  // namespace vorla_e2e
