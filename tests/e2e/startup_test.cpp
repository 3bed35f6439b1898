// The window as it first comes up: place, size, the blank field, the running
// timer and the keyboard focus on "&Nächster Zeittakt".
#include <vector>

#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

using StartupTest = VorlaE2e;

TEST_F(StartupTest, WindowHasItsPlaceAndFixedClientSize) {
  const QRect client = session.layout().clientRect();
  auto g = session.desktop().geometry(session.window());
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->x, client.x());
  EXPECT_EQ(g->y, client.y());
  EXPECT_EQ(g->width, client.width());
  EXPECT_EQ(g->height, client.height());
  EXPECT_EQ(g->borderWidth, 0);

  const auto limits = session.desktop().sizeLimits(session.window());
  EXPECT_EQ(limits.minWidth, client.width()) << "the window must not be resizable";
  EXPECT_EQ(limits.minHeight, client.height());
  EXPECT_EQ(limits.maxWidth, client.width());
  EXPECT_EQ(limits.maxHeight, client.height());
}

TEST_F(StartupTest, EveryCellIsWhiteWithSilverLines) {
  // readGrid has already checked every pixel of the grid's client area:
  // each 9 x 19 body one colour, each right column and bottom row silver,
  // the two strips white. Here the field must be empty and stay so.
  GridReading r = session.read();
  ASSERT_TRUE(r.field.has_value()) << r.problem;
  EXPECT_EQ(r.field->living(), 0) << r.field->picture();
  EXPECT_TRUE(session.waitForSteadyField(Field{}, milliseconds(500)));

  // Spot checks at pixel level, independent of the reading above.
  const ScreenLayout& screen = session.layout();
  const Screenshot s = session.desktop().grab(screen.gridClientRect());
  ASSERT_EQ(s.area, screen.gridClientRect());
  struct Probe {
    int gx, gy;
    std::uint32_t colour;
  };
  const Probe probes[] = {
      {0, 0, kWhite},     {8, 18, kWhite},    {9, 0, kSilver},     {0, 19, kSilver},
      {9, 19, kSilver},   {10, 20, kWhite},   {799, 479, kSilver}, {790, 460, kWhite},
      {798, 478, kWhite}, {800, 0, kWhite},   {804, 483, kWhite},  {0, 480, kWhite},
      {799, 483, kWhite}, {804, 479, kWhite}, {409, 239, kSilver}, {405, 245, kWhite},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(hexColour(s.at(screen.inGrid(p.gx, p.gy))), hexColour(p.colour))
        << "at grid client (" << p.gx << "," << p.gy << ")";
  }
}

TEST_F(StartupTest, WindowBackgroundSurroundsTheGrid) {
  const ScreenLayout& screen = session.layout();
  const Screenshot s = session.desktop().grab(screen.clientRect());
  ASSERT_EQ(s.area, screen.clientRect());
  const std::uint32_t background = s.at(screen.inClient(ScreenLayout::kGridWidth, 0));
  // Right of the grid, above the panel; and between the grid and the panel.
  struct Area {
    int x0, y0, x1, y1;  // client, logical, exclusive ends
  };
  for (const Area a :
       {Area{ScreenLayout::kGridWidth, 0, ScreenLayout::kClientWidth, ScreenLayout::kPanelY},
        Area{0, ScreenLayout::kGridHeight, ScreenLayout::kGridWidth, ScreenLayout::kPanelY}}) {
    for (int y = screen.device(a.y0); y < screen.device(a.y1); ++y) {
      for (int x = screen.device(a.x0); x < screen.device(a.x1); ++x) {
        const std::uint32_t p = s.at(screen.clientRect().topLeft() + QPoint(x, y));
        if (p != background) {
          FAIL() << "client pixel (" << x << "," << y << ") is " << hexColour(p)
                 << ", the window background elsewhere " << hexColour(background);
        }
      }
    }
  }
}

TEST_F(StartupTest, TimerRunsFromTheStart) {
  // Nothing but a click on "&Zufall": the random field must then evolve by
  // itself, every picture a later generation of the one before.
  Field first;
  ASSERT_TRUE(clickZufallWhileRunning(&first));
  EXPECT_TRUE(animationAdvances(first, 6));
}

TEST_F(StartupTest, FocusIsOnNextButtonSoEnterSpaceAndNStepOnce) {
  // Accelerators click without moving the focus, so it stays on
  // "&Nächster Zeittakt" through "Sto&pp" and "&Zufall".
  session.key(XK_p);
  session.key(XK_z);
  Field r;
  ASSERT_TRUE(randomField(Field{}, &r));

  std::vector<Field> gen{r};
  for (int i = 1; i <= 7; ++i) gen.push_back(nextGeneration(gen.back()));
  for (std::size_t i = 0; i < gen.size(); ++i) {
    for (std::size_t j = i + 1; j < gen.size(); ++j) {
      ASSERT_NE(gen[i], gen[j]) << "the random field settles too soon to tell steps apart";
    }
  }

  struct Press {
    const char* name;
    XKeySym key;
    unsigned modifiers;
    int generation;  // what the screen shows afterwards
  };
  const Press presses[] = {
      {"Enter", XK_Return, kNoModifier, 1},
      {"Space", XK_space, kNoModifier, 2},
      {"n", XK_n, kNoModifier, 3},
      {"Shift+N", XK_n, kShift, 4},
      {"Alt+n", XK_n, kAlt, 5},
      {"Shift+Enter (no click)", XK_Return, kShift, 5},
      {"Alt+Shift+N", XK_n, kAlt | kShift, 6},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    session.key(p.key, p.modifiers);
    ASSERT_TRUE(session.waitForSteadyField(gen[static_cast<std::size_t>(p.generation)]))
        << "after " << p.name << " the screen should show generation " << p.generation;
  }
}

}  // namespace
}  // namespace vorla_e2e
