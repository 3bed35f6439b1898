#ifndef VORLA_TESTS_WINDOWFIXTURE_H
#define VORLA_TESTS_WINDOWFIXTURE_H

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <cctype>
#include <memory>
#include <string>
#include <set>
#include <utility>

#include "UMain.h"

class QWindow;

// A test name made of a table case's name: letters and digits, the rest '_'.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
  }
  return name;
}

using Cell = std::pair<int, int>;  // grid column 0..79, row 0..23
using Cells = std::set<Cell>;

// A fresh main window, shown and exposed in the offscreen platform, for
// every test; closed again afterwards so the rings are freed. Any Qt warning
// fails the test, unless the test expects it.
class WindowTest : public ::testing::Test {
 public:
  // A point inside cell (col, row), in window coordinates.
  static QPoint cellPoint(int col, int row);

 protected:
  void SetUp() override;
  void TearDown() override;

  TfrmMain& window() { return *m_window; }
  QWindow* handle();
  // Stops the animation without touching the fields.
  void stopTimer();
  // Lets the event loop carry out what is pending (repaints, posted events).
  static void settle();
  // Warnings starting with prefix do not fail the test.
  void allowWarning(const QString& prefix) { m_allowed << prefix; }

  // What the window last put on the screen.
  QImage screen();
  // The living cells of the field A, as grid cells.
  static Cells livingCells();
  static void setLiving(const Cells& cells);
  // The living cells as the image shows them (a cell is read at its centre).
  static Cells cellsIn(const QImage& image);

 private:
  std::unique_ptr<TfrmMain> m_window;
  QStringList m_allowed;
};

#endif  // VORLA_TESTS_WINDOWFIXTURE_H
