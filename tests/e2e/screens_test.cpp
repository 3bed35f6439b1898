// Screens smaller than the window's place asks for: the whole framed window
// lies in the work area (the screen less a panel), and every button, clicked
// at its centre, does what it does.
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <ostream>

#include "case_name.h"
#include "e2e_fixture.h"
#include "program_under_test.h"

namespace vorla_e2e {
namespace {

struct ScreenCase {
  const char* name;
  const char* screen;  // Xvfb's width x height x depth
  bool panel;          // under openbox, with a dock reserving the bottom 40 pixels
  friend std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }
};

constexpr int kPanelHeight = 40;

class SmallScreenTest : public VorlaE2e, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  SmallScreenTest() : VorlaE2e(onScreen(GetParam())) {}
  static SessionOptions onScreen(const ScreenCase& c) {
    SessionOptions options;
    options.server.screen = QString::fromLatin1(c.screen);
    options.windowMayMove = true;
    if (c.panel) {
      options.windowManager = {"openbox"};
      options.dockHeight = kPanelHeight;
    }
    return options;
  }
};

TEST_P(SmallScreenTest, WholeWindowLiesInTheWorkAreaAndEveryButtonWorks) {
  Desktop& desktop = session.desktop();
  const auto g = desktop.geometry(session.window());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(QSize(g->width, g->height), QSize(1236, 621)) << "the client area at scale 1";
  QRect frame(g->x, g->y, g->width, g->height);
  if (const auto extents = desktop.property(session.window(), "_NET_FRAME_EXTENTS");
      extents && extents->items.size() == 4) {
    frame.adjust(-static_cast<int>(extents->items[0]), -static_cast<int>(extents->items[2]),
                 static_cast<int>(extents->items[1]), static_cast<int>(extents->items[3]));
  }
  // The frame goes to the nearest place at which it fits, each coordinate
  // of 413, 201 clamped into the work area: bare, the window has no frame;
  // openbox tells the Linux program the frame it will give before the window
  // is mapped. Under a window manager Wine places its window by a frame of
  // its own reckoning, which differs by a pixel or two from openbox's.
  if (!GetParam().panel || !programUnderTest().underWine()) {
    const QRect area = session.workArea();
    EXPECT_EQ(frame.topLeft(), QPoint(std::min(413, area.x() + area.width() - frame.width()),
                                      std::min(201, area.y() + area.height() - frame.height())));
  }
  EXPECT_TRUE(session.workArea().contains(frame))
      << "the frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
      << frame.height() << " outside the work area " << session.workArea().width() << "x"
      << session.workArea().height();

  // Each button at its centre: Zufall lays out living cells, Stopp holds
  // the picture, Nächster Zeittakt steps it once, leer empties it, and
  // Start sets it moving again.
  Field random;
  ASSERT_TRUE(clickZufallWhileRunning(&random)) << "Zufall";
  session.clickButton(Button::Stopp);
  Field stopped;
  ASSERT_TRUE(session.waitForSteadyPicture(&stopped)) << "Stopp";
  session.clickButton(Button::Next);
  ASSERT_TRUE(session.waitForSteadyField(nextGeneration(stopped))) << "Nächster Zeittakt";
  session.clickButton(Button::Leer);
  ASSERT_TRUE(session.waitForSteadyField(Field{})) << "leer";
  session.clickButton(Button::Zufall);
  ASSERT_TRUE(randomField(Field{}, &random)) << "Zufall with the timer stopped";
  session.clickButton(Button::Start);
  EXPECT_TRUE(animationAdvances(random, 2)) << "Start";
}

const ScreenCase kScreens[] = {
    {"1366x768", "1366x768x24", false}, {"1366x768 with a panel", "1366x768x24", true},
    {"1280x720", "1280x720x24", false}, {"1280x720 with a panel", "1280x720x24", true},
    {"1536x864", "1536x864x24", false}, {"1536x864 with a panel", "1536x864x24", true},
};
INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest, ::testing::ValuesIn(kScreens),
                         caseName<ScreenCase>);

}  // namespace
}  // namespace vorla_e2e
