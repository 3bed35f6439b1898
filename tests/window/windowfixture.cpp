/*
 * Opens the real main window for each test and collects the Qt warnings raised meanwhile. SetUp
 * installs the message handler before the window is built, and TearDown removes it only after the
 * window is gone, then fails the test for each warning that starts with no allowed prefix. The
 * other helpers reach the field through the program's globals or the screen's pixels.
 */
#include "windowfixture.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "toolkit/intervaltimer.h"
#include "unitvorla.h"

namespace {

// Global because Qt takes a plain function as message handler, which cannot carry the fixture.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << message;
  if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
}

}  // namespace

void WindowTest::SetUp() {
  g_warnings.clear();
  g_previousHandler = qInstallMessageHandler(recordWarning);
  // Noise from the environment, not from the program.
  allowWarning(QStringLiteral("QStandardPaths:"));
  unitvorla::Millisekunden = unitvorla::Systemtakt;
  m_window = std::make_unique<TfrmMain>();
  m_window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowTest::TearDown() {
  if (m_window && !m_window->isClosed()) m_window->close();
  settle();
  m_window.reset();
  unitvorla::Millisekunden = unitvorla::Systemtakt;
  qInstallMessageHandler(g_previousHandler);
  for (const QString& warning : std::as_const(g_warnings)) {
    bool allowed = false;
    for (const QString& prefix : std::as_const(m_allowed)) allowed |= warning.startsWith(prefix);
    EXPECT_TRUE(allowed) << "Qt warning: " << warning.toStdString();
  }
}

QWindow* WindowTest::handle() { return m_window->windowHandle(); }

void WindowTest::stopTimer() { m_window->tmrAnimation->setEnabled(false); }

// Delivers what is queued now and returns; it does not wait for a timer still to run out.
void WindowTest::settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QImage WindowTest::screen() {
  return m_window->screen()->grabWindow(m_window->winId()).toImage().convertToFormat(
      QImage::Format_RGB32);
}

QPoint WindowTest::cellPoint(int col, int row) {
  return {DrawGrid::kEdgeWidth + 10 * col + 4, DrawGrid::kEdgeWidth + 20 * row + 9};
}

Cells WindowTest::livingCells() {
  Cells cells;
  // The program counts cells from 1, the tests from 0: A(1, 1) is cell (0, 0).
  for (int x = 1; x <= unitvorla::Spalten; ++x) {
    for (int y = 1; y <= unitvorla::Zeilen; ++y) {
      if (unitvorla::A(x, y)) cells.insert({x - 1, y - 1});
    }
  }
  return cells;
}

void WindowTest::setLiving(const Cells& cells) {
  unitvorla::A = {};
  for (const auto& [col, row] : cells) unitvorla::A(col + 1, row + 1) = true;
}

Cells WindowTest::cellsIn(const QImage& image) {
  Cells cells;
  for (int col = 0; col < unitvorla::Spalten; ++col) {
    for (int row = 0; row < unitvorla::Zeilen; ++row) {
      // The mask drops the alpha byte, so exactly black means living.
      if ((image.pixel(cellPoint(col, row)) & 0xFFFFFF) == 0) cells.insert({col, row});
    }
  }
  return cells;
}
