#ifndef VORLA_TESTS_WINDOWFIXTURE_H
#define VORLA_TESTS_WINDOWFIXTURE_H

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <string>

#include "UMain.h"
#include "case_name.h"
#include "life_reference.h"
#include "user_input.h"
#include "window_layout.h"

class QWindow;

using life::Cell;
using life::Field;
using window_layout::cellPoint;

// A blinker and its next generation.
inline const Field kBlinker = Field::withLiving({{10, 5}, {11, 5}, {12, 5}});
inline const Field kBlinkerTurned = life::nextGeneration(kBlinker);

// A fresh main window, shown and exposed in the offscreen platform, for
// every test; closed again afterwards so the rings are freed. Any Qt warning
// fails the test, unless the test expects it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Closes the window, if one is open, and opens a fresh one; false if it
  // was not exposed and activated.
  bool openWindow();
  void closeWindow();

  TfrmMain& window() { return *m_window; }
  QWindow* handle();
  // Stops the animation without touching the fields.
  void stopTimer();
  // Lets the event loop carry out what is pending (repaints, posted events).
  static void settle();
  // Warnings starting with prefix do not fail the test.
  void allowWarning(const QString& prefix) { m_allowed << prefix; }
  // One turn of the mouse wheel by delta (120 is one notch away from the
  // user) with the pointer at window point `at`, delivered to the grid as
  // the window system delivers it.
  void wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers);
  // Delivers one input through the window's QWindow.
  void send(const UserInput& in);

  // What the window last put on the screen.
  QImage screen();
  // The automaton's fields A and B, cells named as the grid names them.
  static Field fieldA();
  static Field fieldB();
  static void setFieldA(const Field& field);
  // The field as the image shows it (a cell is read at cellPoint).
  static Field fieldIn(const QImage& image);
  // Whether the grid's client area in image (window coordinates, at the
  // image's device pixel ratio: each logical pixel is k x k device pixels)
  // is cleanly painted, every pixel of it, and shows field.
  static ::testing::AssertionResult gridShows(const QImage& image, const Field& field);

 private:
  std::unique_ptr<TfrmMain> m_window;
  QStringList m_allowed;
};

#endif  // VORLA_TESTS_WINDOWFIXTURE_H
