// Painting the field: the grid's full synchronous repaint, every cell through
// the window's cell painter, against a widget of the same size that fills
// the same cells and lines with plain QPainter::fillRect calls; and one whole
// step handler. Runs in Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <random>

#include "UMain.h"
#include "toolkit/intervaltimer.h"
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
    exposed = QTest::qWaitForWindowExposed(&window);  // NOLINT(cppcoreguidelines-prefer-member-initializer)
    window.tmrAnimation->setEnabled(false);
    randomField(unitvorla::A);
  }
  ~ShownWindow() { window.close(); }
  Q_DISABLE_COPY_MOVE(ShownWindow)
  TfrmMain window;
  bool exposed = false;
};

void BM_GridRepaint(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    shown.window.Spielfeld->repaintNow();
  state.SetItemsProcessed(state.iterations() * kCells);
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

void BM_Auswerten(benchmark::State& state) {
  application();
  ShownWindow shown;
  if (!shown.exposed) state.SkipWithError("window not exposed");
  for (auto _ : state)  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    shown.window.Auswerten();
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_Auswerten);

}  // namespace
