// Random input against the real window, checked after every single input
// against the model of the window in window_model.h.
//
// RapidCheck draws the input sequences (model_inputs.cpp), each run on a
// fresh window, and shrinks a failing one to a short sequence that still
// fails. The runs are set by RapidCheck's own RC_PARAMS; without it, main()
// sets 100 runs of up to 500 inputs from a fixed seed. A failure ends with
// the RC_PARAMS="reproduce=..." that repeats the shrunk sequence alone; a
// seed's runs, shrinking included, repeat with
//   RC_PARAMS="seed=<seed> max_success=100 max_size=500" window_tests --gtest_filter='Model*'
#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "model_inputs.h"
#include "unitvorla.h"
#include "window_model.h"
#include "windowfixture.h"

namespace {

using window_model::Input;
using window_model::kSpielfeld;
using window_model::Model;
using window_model::randomInput;
using window_model::targetName;

// What Zufall reads as the millisecond tick; every input sets it afresh.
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

class ModelTest;

// One input as a RapidCheck command: the model follows it, the fixture sends
// it to the window, and the two must agree afterwards.
class Step : public rc::state::Command<Model, ModelTest> {
 public:
  explicit Step(const Input& input) : m_input(input) {}
  void checkPreconditions(const Model& m) const override { RC_PRE(m.accepts(m_input)); }
  void apply(Model& m) const override { m.apply(m_input); }
  void run(const Model& before, ModelTest& test) const override;
  void show(std::ostream& os) const override { os << m_input; }

 private:
  Input m_input;
};

class ModelTest : public WindowTest {
 public:
  // Opens a fresh window for a run of inputs, with the timer stopped and
  // unable to tick by itself, and Zufall reading the input's tick.
  void beginRun() {
    releaseHeldButton();
    RC_ASSERT(openWindow());
    stopTimer();
    window().tmrAnimation->setInterval(24 * 60 * 60 * 1000);
    unitvorla::Millisekunden = controlledTick;
    QObject::connect(window().Spielfeld, &DrawGrid::selectCell, [this](int col, int row, bool&) {
      m_named.push_back({col, row});
    });
    QObject::connect(window().tmrAnimation, &IntervalTimer::onTimer, [this] { ++m_ticks; });
    m_named.clear();
    m_ticks = 0;
    settle();
    const std::string report = differences(Model{});
    if (!report.empty()) RC_FAIL("the window does not start as the model:\n" + report);
    ++m_runs;
  }

  void send(const Input& in) {
    m_named.clear();
    g_tick = in.tick;
    switch (in.kind) {
      case Input::Kind::User:
        WindowTest::send(in.user);
        noteHeldButton(in.user);
        break;
      case Input::Kind::ButtonClick:
        static_cast<QAbstractButton*>(widgetFor(in.target))->click();
        break;
      case Input::Kind::Tick:
        emit window().tmrAnimation->onTimer();
        break;
      case Input::Kind::Settle:
        settle();
        break;
    }
  }

  // Where the window differs from the model; empty if nowhere.
  std::string differences(const Model& expected) {
    std::ostringstream report;
    if (fieldA() != expected.a)
      report << "A: " << life::describeDifference(expected.a, fieldA()) << "\n";
    if (fieldB() != expected.b)
      report << "B: " << life::describeDifference(expected.b, fieldB()) << "\n";
    if (m_named != expected.named)
      report << "named cells " << cells(m_named) << ", expected " << cells(expected.named) << "\n";
    const QPoint grid = window().Spielfeld->currentCell();
    const Cell current{grid.x(), grid.y()};
    if (current != expected.current)
      report << "current cell " << current << ", expected " << expected.current << "\n";
    QWidget* focus = QApplication::focusWidget();
    if (focus != widgetFor(expected.focus)) {
      report << "focus on " << (focus ? focus->objectName().toStdString() : "nothing")
             << ", expected " << targetName(expected.focus) << "\n";
    }
    if (window().tmrAnimation->isEnabled() != expected.timerEnabled)
      report << "timer " << (expected.timerEnabled ? "disabled" : "enabled") << ", expected not\n";
    if (m_ticks != expected.ticks)
      report << m_ticks - expected.ticks << " ticks came from the clock\n";
    return report.str();
  }

  // Counts what the runs covered.
  void tally(const Input& in, const Model& after) {
    ++m_inputs;
    m_namedCells += static_cast<int>(after.named.size());
    m_onGrid += after.focus == kSpielfeld ? 1 : 0;
    m_ticksSent += in.kind == Input::Kind::Tick ? 1 : 0;
  }

 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_fixtureHandler = qInstallMessageHandler(dropOutsideWindowNotes);
  }

  void TearDown() override {
    releaseHeldButton();
    if (g_fixtureHandler != nullptr) qInstallMessageHandler(g_fixtureHandler);
    g_fixtureHandler = nullptr;
    WindowTest::TearDown();
  }

  void printTally() const {
    std::printf("%d runs, %d inputs, %d cells named, %d ticks, focus on the grid after %d inputs\n",
                m_runs, m_inputs, m_namedCells, m_ticksSent, m_onGrid);
  }

 private:
  QWidget* widgetFor(int target) {
    TfrmMain& w = window();
    QWidget* const all[] = {w.btnNext, w.btnStart, w.btnStopp, w.btnLeer, w.btnZufall, w.Spielfeld};
    return all[target];
  }

  // Where a held left button is, so that a run that ends with it held
  // can let it go.
  void noteHeldButton(const UserInput& in) {
    if (in.kind == UserInput::Kind::Press && in.button == Qt::LeftButton) m_heldAt = in.point;
    if (in.kind == UserInput::Kind::Release && in.button == Qt::LeftButton) m_heldAt.reset();
    if (in.kind == UserInput::Kind::Move && m_heldAt) m_heldAt = in.point;
  }

  void releaseHeldButton() {
    if (m_heldAt) QTest::mouseRelease(handle(), Qt::LeftButton, {}, *m_heldAt);
    m_heldAt.reset();
  }

  static std::string cells(const std::vector<Cell>& list) {
    std::ostringstream s;
    s << "{";
    for (const Cell& c : list) s << " " << c;
    s << " }";
    return s.str();
  }

  std::vector<Cell> m_named;       // the cells the grid named during the last input
  int m_ticks = 0;                 // ticks the timer delivered
  std::optional<QPoint> m_heldAt;  // where a held left button is
  int m_runs = 0;
  int m_inputs = 0;
  int m_namedCells = 0;
  int m_ticksSent = 0;
  int m_onGrid = 0;
};

void Step::run(const Model& before, ModelTest& test) const {
  const Model after = nextState(before);
  test.send(m_input);
  const std::string report = test.differences(after);
  if (!report.empty()) RC_FAIL(report);
  test.tally(m_input, after);
}

TEST_F(ModelTest, WindowFollowsTheModelInputByInput) {
  const bool held = rc::check("ModelTest.WindowFollowsTheModelInputByInput", [this] {
    beginRun();
    rc::state::check(Model{}, *this, [](const Model& m) {
      return rc::gen::exec([m] {
        return std::shared_ptr<const Step::CommandType>(std::make_shared<Step>(randomInput(m)));
      });
    });
  });
  EXPECT_TRUE(held) << "RapidCheck's report above names the failing run, shrunk, and the "
                       "RC_PARAMS that repeat it";
  printTally();
}

}  // namespace
