// Painting the field, in Qt's offscreen platform:
//
//   BM_GridRepaint                  the whole grid repainted, as on an expose:
//                                   every cell through the window's cell
//                                   painter, the whole grid to the screen
//   BM_PlainFillRepaintBaseline     a widget of the same size that fills the
//                                   same cells and lines with plain
//                                   QPainter::fillRect calls, for comparison
//   BM_GridRepaintNow/unchanged     repaintNow on a field the screen already
//                                   shows: every cell painted, nothing sent
//   BM_GridRepaintNow/every_cell    repaintNow with every cell changed since
//                                   the last one: the worst case
//   BM_Auswerten/empty, /soup       one whole step handler on the empty field
//                                   and on a random soup
//
// pixels_sent_per_step (or per repaint) is the area of the grid's paint
// events: what goes to the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <random>
#include <utility>

#include "UMain.h"
#include "intervaltimer.h"
#include "unitvorla.h"
#include "window_layout.h"

namespace {

constexpr int kCells = unitvorla::Spalten * unitvorla::Zeilen;

QApplication& application() {
  static int argc = 1;
  static char name[] = "vorla-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return new QApplication(argc, argv);
  }();
  return *app;
}

void randomField(unitvorla::Raum& field) {
  std::mt19937 generator(20261216);
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) field(x, y) = generator() & 1U;
}

// The baseline: the same cell fills and grid lines, straight into the painter.
class PlainGrid : public QWidget {
 public:
  PlainGrid() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(window_layout::kGrid.size());
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QColor line(0xC0C0C0);
    for (int row = 0; row < unitvorla::Zeilen; ++row) {
      for (int col = 0; col < unitvorla::Spalten; ++col) {
        const QRect cell = window_layout::cellRect(col, row);
        painter.fillRect(cell, unitvorla::A(col + 1, row + 1) ? Qt::black : Qt::white);
        painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, line);
        painter.fillRect(cell.right(), cell.top(), 1, cell.height(), line);
      }
    }
  }
};

struct ShownWindow {
  ShownWindow() {
    window.show();
    // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
    exposed = QTest::qWaitForWindowExposed(&window);
    window.tmrAnimation->setEnabled(false);
    randomField(unitvorla::A);
  }
  ~ShownWindow() { window.close(); }
  Q_DISABLE_COPY_MOVE(ShownWindow)
  TfrmMain window;
  bool exposed = false;
};

// Adds up the area of the paint events a widget receives.
class PaintedArea : public QObject {
 public:
  explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
  double pixels = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
        pixels += static_cast<double>(rect.width()) * rect.height();
    }
    return false;
  }
};

void reportPixels(benchmark::State& state, const PaintedArea& area, const char* name) {
  state.counters[name] = benchmark::Counter(area.pixels, benchmark::Counter::kAvgIterations);
}

void BM_GridRepaint(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  PaintedArea area(shown.window.Spielfeld);
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    shown.window.Spielfeld->repaint();
  state.SetItemsProcessed(state.iterations() * kCells);
  reportPixels(state, area, "pixels_sent_per_repaint");
}
BENCHMARK(BM_GridRepaint);

void BM_PlainFillRepaintBaseline(benchmark::State& state) {
  application();
  randomField(unitvorla::A);
  PlainGrid grid;
  grid.show();
  if (!QTest::qWaitForWindowExposed(&grid)) state.SkipWithError("window not exposed");
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    grid.repaint();
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_PlainFillRepaintBaseline);

void BM_GridRepaintNowUnchanged(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  shown.window.Spielfeld->repaintNow();
  PaintedArea area(shown.window.Spielfeld);
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    shown.window.Spielfeld->repaintNow();
  state.SetItemsProcessed(state.iterations() * kCells);
  reportPixels(state, area, "pixels_sent_per_repaint");
}
BENCHMARK(BM_GridRepaintNowUnchanged)->Name("BM_GridRepaintNow/unchanged");

void BM_GridRepaintNowEveryCell(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  shown.window.Spielfeld->repaintNow();
  unitvorla::Raum inverse{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) inverse(x, y) = !unitvorla::A(x, y);
  PaintedArea area(shown.window.Spielfeld);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    // 1,920 bytes swapped: next to nothing beside the repaint.
    std::swap(unitvorla::A, inverse);
    shown.window.Spielfeld->repaintNow();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
  reportPixels(state, area, "pixels_sent_per_repaint");
}
BENCHMARK(BM_GridRepaintNowEveryCell)->Name("BM_GridRepaintNow/every_cell");

void BM_AuswertenEmpty(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  unitvorla::A = {};
  unitvorla::B = {};
  shown.window.Spielfeld->repaintNow();
  PaintedArea area(shown.window.Spielfeld);
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    shown.window.Auswerten();
  state.SetItemsProcessed(state.iterations() * kCells);
  reportPixels(state, area, "pixels_sent_per_step");
}
BENCHMARK(BM_AuswertenEmpty)->Name("BM_Auswerten/empty");

// The soup's first generations change the most; it is started afresh after
// as many steps as 15 s of animation take, the span the program
// measurements watch it for.
constexpr int kSoupSteps = 375;

void BM_AuswertenSoup(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  const unitvorla::Raum soup = unitvorla::A;
  shown.window.Spielfeld->repaintNow();
  PaintedArea area(shown.window.Spielfeld);
  int step = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    if (step++ % kSoupSteps == 0) unitvorla::A = soup;  // 1,920 bytes, once in 375 steps
    shown.window.Auswerten();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
  reportPixels(state, area, "pixels_sent_per_step");
}
BENCHMARK(BM_AuswertenSoup)->Name("BM_Auswerten/soup");

}  // namespace
