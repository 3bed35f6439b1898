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
//   BM_FormPaste                    Ctrl+V's handler with a whole random field
//                                   as RLE on the clipboard, another each
//                                   time: read, parsed, placed and painted
//
// pixels_sent_per_step (or per repaint) is the area of the grid's paint
// events: what goes to the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>
#include <random>
#include <utility>

#include "UMain.h"
#include "intervaltimer.h"
#include "patterns.h"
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

// Every grid benchmark: a shown window with the timer stopped and a random
// field, and the area of the grid's paint events counted from count() on.
class ShownWindow : public benchmark::Fixture {
 public:
  using benchmark::Fixture::SetUp;
  using benchmark::Fixture::TearDown;

  void SetUp(benchmark::State& state) override {
    application();
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) state.SkipWithError("window not exposed");
    m_window->tmrAnimation->setEnabled(false);
    randomField(unitvorla::A);
  }
  void TearDown(benchmark::State& /*state*/) override {
    m_area.reset();
    m_window->close();
    m_window.reset();
  }

 protected:
  TfrmMain& window() { return *m_window; }
  void count() { m_area = std::make_unique<PaintedArea>(m_window->Spielfeld); }
  // Cells per second, and the area sent to the screen per iteration as `name`.
  void report(benchmark::State& state, const char* name) {
    state.SetItemsProcessed(state.iterations() * kCells);
    state.counters[name] = benchmark::Counter(m_area->pixels, benchmark::Counter::kAvgIterations);
  }

 private:
  std::unique_ptr<TfrmMain> m_window;
  std::unique_ptr<PaintedArea> m_area;
};

BENCHMARK_DEFINE_F(ShownWindow, GridRepaint)(benchmark::State& state) {
  count();
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    window().Spielfeld->repaint();
  report(state, "pixels_sent_per_repaint");
}
BENCHMARK_REGISTER_F(ShownWindow, GridRepaint)->Name("BM_GridRepaint");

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

BENCHMARK_DEFINE_F(ShownWindow, GridRepaintNowUnchanged)(benchmark::State& state) {
  window().Spielfeld->repaintNow();
  count();
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    window().Spielfeld->repaintNow();
  report(state, "pixels_sent_per_repaint");
}
BENCHMARK_REGISTER_F(ShownWindow, GridRepaintNowUnchanged)->Name("BM_GridRepaintNow/unchanged");

BENCHMARK_DEFINE_F(ShownWindow, GridRepaintNowEveryCell)(benchmark::State& state) {
  window().Spielfeld->repaintNow();
  unitvorla::Raum inverse{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) inverse(x, y) = !unitvorla::A(x, y);
  count();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    // 1,920 bytes swapped: next to nothing beside the repaint.
    std::swap(unitvorla::A, inverse);
    window().Spielfeld->repaintNow();
  }
  report(state, "pixels_sent_per_repaint");
}
BENCHMARK_REGISTER_F(ShownWindow, GridRepaintNowEveryCell)->Name("BM_GridRepaintNow/every_cell");

BENCHMARK_DEFINE_F(ShownWindow, AuswertenEmpty)(benchmark::State& state) {
  unitvorla::A = {};
  unitvorla::B = {};
  window().Spielfeld->repaintNow();
  count();
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    window().Auswerten();
  report(state, "pixels_sent_per_step");
}
BENCHMARK_REGISTER_F(ShownWindow, AuswertenEmpty)->Name("BM_Auswerten/empty");

// The soup's first generations change the most; it is started afresh after
// as many steps as 15 s of animation take, the span the program
// measurements watch it for.
constexpr int kSoupSteps = 375;

BENCHMARK_DEFINE_F(ShownWindow, AuswertenSoup)(benchmark::State& state) {
  const unitvorla::Raum soup = unitvorla::A;
  window().Spielfeld->repaintNow();
  count();
  int step = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    if (step++ % kSoupSteps == 0) unitvorla::A = soup;  // 1,920 bytes, once in 375 steps
    window().Auswerten();
  }
  report(state, "pixels_sent_per_step");
}
BENCHMARK_REGISTER_F(ShownWindow, AuswertenSoup)->Name("BM_Auswerten/soup");

BENCHMARK_DEFINE_F(ShownWindow, FormPaste)(benchmark::State& state) {
  // Two fields, one the other's inverse, so that every paste changes every cell.
  unitvorla::Raum field{};
  randomField(field);
  unitvorla::Raum inverse{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) inverse(x, y) = !field(x, y);
  const QString texts[] = {QString::fromStdString(patterns::WriteRle(field)),
                           QString::fromStdString(patterns::WriteRle(inverse))};
  QClipboard* clipboard = QGuiApplication::clipboard();
  count();
  int i = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    state.PauseTiming();
    clipboard->setText(texts[i ^= 1]);
    state.ResumeTiming();
    window().FormPaste();
  }
  if (unitvorla::A.Zellen != (i == 1 ? inverse : field).Zellen)
    state.SkipWithError("the field is not the pasted one");
  report(state, "pixels_sent_per_paste");
}
BENCHMARK_REGISTER_F(ShownWindow, FormPaste)->Name("BM_FormPaste");

}  // namespace
