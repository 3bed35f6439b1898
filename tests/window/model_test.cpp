// Random input against the real window, checked after every single input
// against a small model of the window: the fields A and B, the grid's current
// cell, the focus, the timer's enabled flag, the pointer and the drag.
//
// Each seed runs on a fresh window, so a failure reproduces with
//   VORLA_MODEL_SEED=<seed> window_tests --gtest_filter='Model*'
// (VORLA_MODEL_STEPS sets the number of steps of such a run).
#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/classicbutton.h"
#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

constexpr int kCols = 80;
constexpr int kRows = 24;

// The layout, in window coordinates: the grid widget with its 2-pixel edge,
// its client area with the 10 x 20 cells and the strips right of and below
// them, and the five buttons on the panel at the bottom.
constexpr QRect kGridWidget(0, 0, 809, 488);
constexpr QRect kGridClient(2, 2, 805, 484);
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr QSize kWindowSize(1236, 621);
constexpr int kPanelTop = 569;

// Focus targets in tab order: the five buttons, then the grid.
enum Target { kNext, kStart, kStopp, kLeer, kZufall, kGrid, kTargets };
constexpr const char* kTargetNames[] = {"Next", "Start", "Stopp", "Leer", "Zufall", "grid"};
constexpr QRect kButtons[] = {
    {8, kPanelTop + 6, 89, 33},   {110, kPanelTop + 6, 89, 33}, {206, kPanelTop + 5, 89, 33},
    {310, kPanelTop + 5, 89, 33}, {408, kPanelTop + 5, 89, 33},
};
constexpr Qt::Key kAccelerators[] = {Qt::Key_N, Qt::Key_S, Qt::Key_P, Qt::Key_L, Qt::Key_Z};

// What Zufall reads as the millisecond tick; every step sets it afresh.
std::uint32_t g_tick = 0;
std::uint32_t controlledTick() { return g_tick; }

// QTest notes every mouse event outside the window; hundreds of them are
// expected here, so they are dropped before they reach the fixture.
QtMessageHandler g_fixtureHandler = nullptr;
void dropOutsideWindowNotes(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("Mouse event at"))) return;
  g_fixtureHandler(type, context, message);
}

// ---------------------------------------------------------------------------
// The model.

struct Model {
  using Field = std::array<std::array<bool, kRows>, kCols>;  // [column][row], 0-based

  Field a{};
  Field b{};
  Cell current{0, 0};
  int focus = kNext;
  bool timerEnabled = false;
  std::optional<QPoint> pointer;  // unknown until the first mouse event
  bool dragging = false;          // the grid had a left press on its client area
  Cell pressed{};
  bool movedOff = false;    // at the last movement the pointer was off the pressed cell
  std::vector<Cell> named;  // the cells named in the current step

  static Cell cellAt(QPoint p) {
    const QPoint c = p - kGridClient.topLeft();
    return {c.x() < 0 ? 0 : std::min(kCols - 1, c.x() / kCellWidth),
            c.y() < 0 ? 0 : std::min(kRows - 1, c.y() / kCellHeight)};
  }
  static std::optional<int> buttonAt(QPoint p) {
    for (int i = 0; i < 5; ++i)
      if (kButtons[i].contains(p)) return i;
    return std::nullopt;
  }

  // One select-cell notification: inverts the cell, which becomes current.
  void notify(Cell c) {
    named.push_back(c);
    a[c.first][c.second] = !a[c.first][c.second];
    current = c;
  }

  // B3/S23 from a into b, wrapping with plain modulo arithmetic.
  void generation() {
    for (int col = 0; col < kCols; ++col) {
      for (int row = 0; row < kRows; ++row) {
        int n = 0;
        for (int dc = -1; dc <= 1; ++dc) {
          for (int dr = -1; dr <= 1; ++dr) {
            if ((dc != 0 || dr != 0) && a[(col + dc + kCols) % kCols][(row + dr + kRows) % kRows])
              ++n;
}
}
        b[col][row] = n == 3 || (n == 2 && a[col][row]);
      }
}
  }

  void click(int button) {
    switch (button) {
      case kNext:
        generation();
        a = b;
        break;
      case kStart:
        timerEnabled = true;
        break;
      case kStopp:
        timerEnabled = false;
        a = b;
        break;
      case kLeer:
        a = {};
        b = {};
        break;
      case kZufall: {
        std::mt19937 generator(g_tick);
        for (int row = 0; row < kRows; ++row)
          for (int col = 0; col < kCols; ++col) a[col][row] = generator() < 0x80000000u;
        break;
      }
    }
  }

  // The pointer. Qt turns a press or release away from the last position
  // into a move there first.
  void pointerTo(QPoint p) {
    if (pointer == p) return;
    pointer = p;
    if (!dragging) return;
    movedOff = cellAt(p) != pressed;
    notify(cellAt(p));
  }
  void press(Qt::MouseButton button, QPoint p) {
    pointerTo(p);
    if (kGridWidget.contains(p)) {
      focus = kGrid;
    } else if (const auto i = buttonAt(p)) {
      focus = *i;
}
    if (button == Qt::LeftButton && kGridClient.contains(p)) {
      dragging = true;
      pressed = cellAt(p);
      movedOff = false;
      notify(pressed);
    }
  }
  void release(Qt::MouseButton button, QPoint p, std::optional<int> pressedButton) {
    pointerTo(p);
    if (button != Qt::LeftButton) return;
    if (dragging) {
      dragging = false;
      if (movedOff) notify(cellAt(p));
    }
    if (pressedButton && pressedButton == buttonAt(p)) click(*pressedButton);
  }

  // Keys. Tab order and the row of buttons both wrap.
  void tab(bool forward) { focus = (focus + (forward ? 1 : kTargets - 1)) % kTargets; }
  void key(Qt::Key key, Qt::KeyboardModifiers mods) {
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (focus != kGrid) {
      if (arrow) {
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        focus = (focus + (forward ? 1 : 4)) % 5;
      }
      return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    int col = current.first;
    int row = current.second;
    switch (key) {
      case Qt::Key_Left:
        col = std::max(0, col - 1);
        break;
      case Qt::Key_Right:
        col = std::min(kCols - 1, col + 1);
        break;
      case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
      case Qt::Key_Down:
        row = std::min(kRows - 1, row + 1);
        break;
      case Qt::Key_PageUp:
        row = std::max(0, row - 23);
        break;
      case Qt::Key_PageDown:
        row = std::min(kRows - 1, row + 23);
        break;
      case Qt::Key_Home:
        (ctrl ? row : col) = 0;
        break;
      case Qt::Key_End:
        ctrl ? row = kRows - 1 : col = kCols - 1;
        break;
      default:
        return;
    }
    notify({col, row});
    notify({col, row});
  }
  void enter(Qt::KeyboardModifiers mods) {
    if (focus != kGrid && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
      click(focus);
  }
  void space() {
    if (focus != kGrid) click(focus);
  }
  // One wheel step over the grid: away from the user (delta > 0) moves up,
  // or left with Ctrl.
  void wheel(int delta, bool ctrl) {
    const int step = delta > 0 ? -1 : 1;
    Cell c = current;
    if (ctrl) {
      c.first = std::clamp(c.first + step, 0, kCols - 1);
    } else {
      c.second = std::clamp(c.second + step, 0, kRows - 1);
}
    notify(c);
    notify(c);
  }
};

// ---------------------------------------------------------------------------
// Descriptions for the trace.

std::string describe(QPoint p) {
  std::ostringstream s;
  s << "(" << p.x() << "," << p.y() << ")";
  if (kGridClient.contains(p)) {
    const Cell c = Model::cellAt(p);
    s << " cell " << c.first << "," << c.second;
  } else if (kGridWidget.contains(p)) {
    s << " grid edge";
  } else if (const auto i = Model::buttonAt(p)) {
    s << " on " << kTargetNames[*i];
  } else if (!QRect(QPoint(0, 0), kWindowSize).contains(p)) {
    s << " outside the window";
  }
  return s.str();
}

std::string describe(Qt::KeyboardModifiers mods) {
  std::string s;
  if (mods & Qt::ControlModifier) s += "Ctrl+";
  if (mods & Qt::AltModifier) s += "Alt+";
  if (mods & Qt::ShiftModifier) s += "Shift+";
  if (mods & Qt::KeypadModifier) s += "Keypad+";
  return s;
}

std::string keyName(Qt::Key key) {
  switch (key) {
    case Qt::Key_Left:
      return "Left";
    case Qt::Key_Right:
      return "Right";
    case Qt::Key_Up:
      return "Up";
    case Qt::Key_Down:
      return "Down";
    case Qt::Key_PageUp:
      return "PageUp";
    case Qt::Key_PageDown:
      return "PageDown";
    case Qt::Key_Home:
      return "Home";
    case Qt::Key_End:
      return "End";
    case Qt::Key_Tab:
      return "Tab";
    case Qt::Key_Backtab:
      return "Backtab";
    case Qt::Key_Return:
      return "Return";
    case Qt::Key_Enter:
      return "Enter";
    case Qt::Key_Space:
      return "Space";
    default:
      if (key >= Qt::Key_A && key <= Qt::Key_Z) return {char('a' + key - Qt::Key_A)};
      return "key " + std::to_string(int(key));
  }
}

std::string describe(const Model::Field& f, int col, int row) {
  return f[col][row] ? "living" : "dead";
}

// ---------------------------------------------------------------------------
// The test.

std::vector<std::uint32_t> seeds() {
  if (const char* seed = std::getenv("VORLA_MODEL_SEED"))
    return {static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 0))};
  return {20240611u, 7u, 31337u, 4000000007u, 99u};
}

int stepsPerSeed() {
  if (const char* steps = std::getenv("VORLA_MODEL_STEPS")) return static_cast<int>(std::strtol(steps, nullptr, 10));
  return 1000;
}

class ModelTest : public WindowTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  using Rng = std::mt19937;

  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    stopTimer();
    // Start enables the timer for the rest of its step at most; with this
    // interval no tick of the real clock can come even on a stalled machine.
    window().tmrAnimation->setInterval(24 * 60 * 60 * 1000);
    g_fixtureHandler = qInstallMessageHandler(dropOutsideWindowNotes);
    unitvorla::Millisekunden = controlledTick;
    QObject::connect(window().Spielfeld, &DrawGrid::selectCell,
                     [this](int col, int row, bool&) { m_named.emplace_back(col, row); });
    QObject::connect(window().tmrAnimation, &IntervalTimer::onTimer, [this] { ++m_ticks; });
    settle();
  }

  void TearDown() override {
    if (g_fixtureHandler != nullptr) qInstallMessageHandler(g_fixtureHandler);
    g_fixtureHandler = nullptr;
    WindowTest::TearDown();
  }

  QWidget* widgetFor(int target) {
    TfrmMain& w = window();
    QWidget* const all[] = {w.btnNext, w.btnStart, w.btnStopp, w.btnLeer, w.btnZufall, w.Spielfeld};
    return all[target];
  }

  static int uniform(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  }
  static bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }
  template <typename T, std::size_t N>
  static const T& pick(Rng& rng, const T (&items)[N]) {
    return items[uniform(rng, 0, int(N) - 1)];
  }

  // Points, in window coordinates. (0,0) is avoided: QTest takes it for the
  // window's centre.
  static QPoint notOrigin(QPoint p) { return p.isNull() ? QPoint(1, 0) : p; }
  static QPoint inCell(Rng& rng) {
    const int col = uniform(rng, 0, kCols - 1);
    const int row = uniform(rng, 0, kRows - 1);
    return {kGridClient.left() + kCellWidth * col + uniform(rng, 0, kCellWidth - 1),
            kGridClient.top() + kCellHeight * row + uniform(rng, 0, kCellHeight - 1)};
  }
  static QPoint inStrip(Rng& rng) {
    const int cellsRight = kGridClient.left() + kCols * kCellWidth;   // 802
    const int cellsBottom = kGridClient.top() + kRows * kCellHeight;  // 482
    if (chance(rng, 0.5)) {
      return {uniform(rng, cellsRight, kGridClient.right()),
              uniform(rng, kGridClient.top(), kGridClient.bottom())};
}
    return {uniform(rng, kGridClient.left(), kGridClient.right()),
            uniform(rng, cellsBottom, kGridClient.bottom())};
  }
  static QPoint onEdge(Rng& rng) {
    switch (uniform(rng, 0, 3)) {
      case 0:
        return notOrigin({uniform(rng, 0, 1), uniform(rng, 0, kGridWidget.bottom())});
      case 1:
        return notOrigin({uniform(rng, 0, kGridWidget.right()), uniform(rng, 0, 1)});
      case 2:
        return {uniform(rng, kGridWidget.right() - 1, kGridWidget.right()),
                uniform(rng, 0, kGridWidget.bottom())};
      default:
        return {uniform(rng, 0, kGridWidget.right()),
                uniform(rng, kGridWidget.bottom() - 1, kGridWidget.bottom())};
    }
  }
  // In the window but off the grid: the background or the panel.
  static QPoint offGrid(Rng& rng) {
    if (chance(rng, 0.5)) {
      return {uniform(rng, kGridWidget.right() + 1, kWindowSize.width() - 1),
              uniform(rng, 0, kWindowSize.height() - 1)};
}
    return {uniform(rng, 0, kGridWidget.right()),
            uniform(rng, kGridWidget.bottom() + 1, kWindowSize.height() - 1)};
  }
  static QPoint outsideWindow(Rng& rng) {
    const int x = uniform(rng, -80, kWindowSize.width() + 80);
    switch (uniform(rng, 0, 2)) {
      case 0:
        return notOrigin({x, uniform(rng, -80, -1)});
      case 1:
        return {x, uniform(rng, kWindowSize.height(), kWindowSize.height() + 80)};
      default:
        return notOrigin({chance(rng, 0.5)
                              ? uniform(rng, -80, -1)
                              : uniform(rng, kWindowSize.width(), kWindowSize.width() + 80),
                          uniform(rng, -80, kWindowSize.height() + 80)});
    }
  }
  static QPoint onButton(Rng& rng, int button) {
    const QRect& r = kButtons[button];
    return {uniform(rng, r.left(), r.right()), uniform(rng, r.top(), r.bottom())};
  }
  QPoint nearPointer(Rng& rng) const {
    const QPoint from = m_model.pointer.value_or(QPoint(400, 200));
    return notOrigin(from + QPoint(uniform(rng, -3, 3), uniform(rng, -3, 3)));
  }
  // Where the pointer goes while the left button is held.
  QPoint dragTarget(Rng& rng) const {
    const int kind = std::discrete_distribution<int>({30, 25, 8, 10, 5, 10, 12})(rng);
    switch (kind) {
      case 0:
        return inCell(rng);
      case 1:
        return nearPointer(rng);
      case 2:
        return m_model.pointer.value_or(QPoint(400, 200));  // no movement at all
      case 3:
        return inStrip(rng);
      case 4:
        return onEdge(rng);
      case 5:
        return offGrid(rng);
      default:
        return outsideWindow(rng);
    }
  }
  static QPoint onGridClient(Rng& rng) { return chance(rng, 0.85) ? inCell(rng) : inStrip(rng); }

  static Qt::KeyboardModifiers clickModifiers(Rng& rng) {
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
                                          Qt::ShiftModifier, Qt::ControlModifier};
    return pick(rng, mods);
  }

  // --- Steps: each drives the window and the model and says what it did.

  std::string mousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    m_pressedButton = button == Qt::LeftButton ? Model::buttonAt(p) : std::nullopt;
    QTest::mousePress(handle(), button, mods, p);
    m_model.press(button, p);
    return "press " + describe(mods) + buttonName(button) + " at " + describe(p);
  }
  std::string mouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    QTest::mouseRelease(handle(), button, mods, p);
    m_model.release(button, p, m_pressedButton);
    m_pressedButton.reset();
    return "release " + describe(mods) + buttonName(button) + " at " + describe(p);
  }
  std::string mouseClick(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    const std::optional<int> onButton =
        button == Qt::LeftButton ? Model::buttonAt(p) : std::nullopt;
    QTest::mouseClick(handle(), button, mods, p);
    m_model.press(button, p);
    m_model.release(button, p, onButton);
    return "click " + describe(mods) + buttonName(button) + " at " + describe(p);
  }
  std::string mouseDoubleClick(QPoint p, Qt::KeyboardModifiers mods) {
    const std::optional<int> onButton = Model::buttonAt(p);
    QTest::mouseDClick(handle(), Qt::LeftButton, mods, p);
    for (int i = 0; i < 2; ++i) {
      m_model.press(Qt::LeftButton, p);
      m_model.release(Qt::LeftButton, p, onButton);
    }
    return "double click " + describe(mods) + "left at " + describe(p);
  }
  std::string mouseMove(QPoint p) {
    QTest::mouseMove(handle(), p);
    m_model.pointerTo(p);
    return "move to " + describe(p);
  }
  std::string key(Qt::Key k, Qt::KeyboardModifiers mods) {
    QTest::keyClick(handle(), k, mods);
    return "key " + describe(mods) + keyName(k);
  }
  std::string wheel(Rng& rng) {
    const int delta = chance(rng, 0.5) ? 120 : -120;
    const bool ctrl = chance(rng, 0.4);
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    DrawGrid* grid = window().Spielfeld;
    const QPointF local = grid->mapFrom(&window(), inCell(rng));
    QWheelEvent event(local, grid->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(grid, &event);
    m_model.wheel(delta, ctrl);
    return "wheel " + describe(mods) + std::to_string(delta);
  }
  static std::string buttonName(Qt::MouseButton b) {
    return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
  }

  // A step that needs no mouse button: keys, wheel, ticks, direct clicks.
  std::string keyboardStep(Rng& rng) {
    const int kind = std::discrete_distribution<int>({30, 7, 10, 7, 3, 12, 8, 4, 14})(rng);
    switch (kind) {
      case 0: {  // the keys the grid moves by, wherever the focus is
        const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const Qt::Key k = pick(rng, keys);
        Qt::KeyboardModifiers mods;
        if (k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
          if (chance(rng, 0.3)) mods = Qt::ShiftModifier;
        } else {
          const Qt::KeyboardModifiers choice[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                  Qt::ControlModifier,
                                                  Qt::ShiftModifier | Qt::ControlModifier};
          mods = pick(rng, choice);
        }
        std::string what = key(k, mods);
        m_model.key(k, mods);
        return what;
      }
      case 1: {  // Tab and Shift+Tab
        const int which = uniform(rng, 0, 2);
        std::string what = which == 0   ? key(Qt::Key_Tab, Qt::NoModifier)
                                 : which == 1 ? key(Qt::Key_Backtab, Qt::ShiftModifier)
                                              : key(Qt::Key_Tab, Qt::ShiftModifier);
        m_model.tab(which == 0);
        return what;
      }
      case 2: {  // Enter and Space
        const int which = uniform(rng, 0, 5);
        if (which == 0 || which == 1) {
          std::string what = key(Qt::Key_Space, Qt::NoModifier);
          m_model.space();
          return what;
        }
        const Qt::KeyboardModifiers choice[] = {Qt::NoModifier, Qt::NoModifier, Qt::KeypadModifier,
                                                Qt::ShiftModifier, Qt::ControlModifier};
        const Qt::KeyboardModifiers mods = pick(rng, choice);
        std::string what =
            key(mods & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, mods);
        m_model.enter(mods);
        return what;
      }
      case 3: {  // accelerators
        const int button = uniform(rng, 0, 4);
        const Qt::KeyboardModifiers choice[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier,
                                                Qt::AltModifier | Qt::ShiftModifier};
        std::string what = key(kAccelerators[button], pick(rng, choice));
        m_model.click(button);
        return what;
      }
      case 4: {  // letters that are no accelerator
        const Qt::Key letters[] = {Qt::Key_Q, Qt::Key_X, Qt::Key_A, Qt::Key_T};
        return key(pick(rng, letters), chance(rng, 0.5) ? Qt::NoModifier : Qt::AltModifier);
      }
      case 5:
        return wheel(rng);
      case 6: {  // the button's own click, as the program would call it
        const int button = uniform(rng, 0, 4);
        static_cast<QAbstractButton*>(widgetFor(button))->click();
        m_model.click(button);
        return std::string("click() on ") + kTargetNames[button];
      }
      case 7: {  // the letter of the most used command: Next, frequently
        std::string what = key(Qt::Key_N, Qt::NoModifier);
        m_model.click(kNext);
        return what;
      }
      default: {  // a timer tick
        emit window().tmrAnimation->onTimer();
        ++m_expectedTicks;
        m_model.click(kNext);
        return "tick";
      }
    }
  }

  std::string randomStep(Rng& rng) {
    if (m_model.dragging) {
      const int kind = std::discrete_distribution<int>({70, 15, 15})(rng);
      if (kind == 0) return mouseMove(dragTarget(rng));
      if (kind == 1) {
        return mouseRelease(chance(rng, 0.6) ? *m_model.pointer : dragTarget(rng), Qt::LeftButton,
                            Qt::NoModifier);
}
      return keyboardStep(rng);
    }
    const int kind = std::discrete_distribution<int>({16, 1, 4, 7, 3, 4, 2, 2, 61})(rng);
    switch (kind) {
      case 0:
        return mouseClick(onGridClient(rng), Qt::LeftButton, clickModifiers(rng));
      case 1:
        return mouseClick(onEdge(rng), Qt::LeftButton, Qt::NoModifier);
      case 2:
        return mouseDoubleClick(onGridClient(rng), clickModifiers(rng));
      case 3:
        return mousePress(onGridClient(rng), Qt::LeftButton, Qt::NoModifier);
      case 4: {
        const QPoint p = chance(rng, 0.8) ? onGridClient(rng) : onEdge(rng);
        return mouseClick(p, chance(rng, 0.5) ? Qt::RightButton : Qt::MiddleButton, Qt::NoModifier);
      }
      case 5:
        return mouseClick(onButton(rng, uniform(rng, 0, 4)), Qt::LeftButton, Qt::NoModifier);
      case 6: {
        QPoint p = offGrid(rng);
        while (Model::buttonAt(p)) p = offGrid(rng);
        return mouseClick(p, chance(rng, 0.7) ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier);
      }
      case 7: {
        const QPoint targets[] = {inCell(rng), offGrid(rng), nearPointer(rng)};
        return mouseMove(pick(rng, targets));  // hovering
      }
      default:
        return keyboardStep(rng);
    }
  }

  // --- Checks.

  static bool fieldsMatch(const char* name, const unitvorla::Raum& actual, const Model::Field& expected,
                   std::string& report) {
    std::ostringstream s;
    int wrong = 0;
    for (int col = 0; col < kCols; ++col) {
      for (int row = 0; row < kRows; ++row) {
        if (actual(col + 1, row + 1) != expected[col][row] && ++wrong <= 8)
          s << " [" << col << "," << row << "] should be " << describe(expected, col, row) << ";";
}
}
    if (wrong == 0) return true;
    report += std::string(name) + ": " + std::to_string(wrong) + " cells differ:" + s.str() + "\n";
    return false;
  }

  static std::string cells(const std::vector<Cell>& list) {
    std::ostringstream s;
    s << "{";
    for (const Cell& c : list) s << " " << c.first << "," << c.second;
    s << " }";
    return s.str();
  }

  // Compares the window with the model; false and a failure if they differ.
  bool matches() {
    std::string report;
    fieldsMatch("A", unitvorla::A, m_model.a, report);
    fieldsMatch("B", unitvorla::B, m_model.b, report);
    if (m_named != m_model.named)
      report += "named cells " + cells(m_named) + ", expected " + cells(m_model.named) + "\n";
    const QPoint current = window().Spielfeld->currentCell();
    if (current != QPoint(m_model.current.first, m_model.current.second)) {
      report += "current cell " + std::to_string(current.x()) + "," + std::to_string(current.y()) +
                ", expected " + std::to_string(m_model.current.first) + "," +
                std::to_string(m_model.current.second) + "\n";
}
    QWidget* focus = QApplication::focusWidget();
    if (focus != widgetFor(m_model.focus)) {
      report += "focus on " + (focus ? focus->objectName().toStdString() : "nothing") +
                ", expected " + kTargetNames[m_model.focus] + "\n";
}
    IntervalTimer* timer = window().tmrAnimation;
    if (timer->isEnabled() != m_model.timerEnabled) {
      report += std::string("timer ") + (timer->isEnabled() ? "enabled" : "disabled") +
                ", expected the opposite\n";
}
    if (m_ticks != m_expectedTicks)
      report += std::to_string(m_ticks - m_expectedTicks) + " ticks came from the clock\n";
    if (report.empty()) return true;
    ADD_FAILURE() << report << "recent steps:\n" << recentSteps();
    return false;
  }

  std::string recentSteps() const {
    std::string s;
    for (const std::string& step : m_history) s += "  " + step + "\n";
    return s;
  }

  Model m_model;
  std::vector<Cell> m_named;
  std::optional<int> m_pressedButton;  // the button a held left press began on
  int m_ticks = 0;
  int m_expectedTicks = 0;
  std::deque<std::string> m_history;
};

TEST_P(ModelTest, WindowFollowsTheModelStepByStep) {
  const std::uint32_t seed = GetParam();
  const int steps = stepsPerSeed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set VORLA_MODEL_SEED to repeat)");
  Rng rng(seed);

  ASSERT_TRUE(matches()) << "the window does not start as the model";
  int done = 0;
  int named = 0;
  int onGrid = 0;
  while (done < steps) {
    const int i = done++;
    g_tick = static_cast<std::uint32_t>(rng());
    m_named.clear();
    m_model.named.clear();
    const std::string what = randomStep(rng);
    m_history.push_back(std::to_string(i) + ": " + what);
    if (m_history.size() > 12) m_history.pop_front();
    SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
    if (!matches()) break;
    named += int(m_named.size());
    onGrid += m_model.focus == kGrid;
    // Keep the run deterministic: the real clock never ticks.
    if (m_model.timerEnabled) {
      stopTimer();
      m_model.timerEnabled = false;
    }
    if (i % 16 == 15) settle();
  }
  if (m_model.dragging) QTest::mouseRelease(handle(), Qt::LeftButton, {}, *m_model.pointer);
  std::printf("seed %u: %d steps, %d cells named, %d ticks, focus on the grid after %d steps\n",
              seed, done, named, m_expectedTicks, onGrid);
}

INSTANTIATE_TEST_SUITE_P(Model, ModelTest, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

}  // namespace
