// A cell toggled through MSAA, as a screen reader's "Umschalten" does,
// changes on the screen as a click changes it: the Windows program under
// Wine only, toggled from another process (tests/win32/msaa_client.cpp).
#include <QProcessEnvironment>
#include <QStringList>

#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

class MsaaToggleTest : public VorlaE2e {
 protected:
  void SetUp() override {
    if (!programUnderTest().underWine()) GTEST_SKIP() << "MSAA is the Windows program's";
    VorlaE2e::SetUp();
  }

  // Toggles cell through the grid's client object; returns the name the
  // cell has afterwards, or what went wrong.
  std::string toggle(Cell cell) {
    const QStringList command{programUnderTest().command, QStringLiteral(VORLA_MSAA_CLIENT),
                              QStringLiteral("toggle"), QString::number(cell.col),
                              QString::number(cell.row)};
    const x11_test::CommandResult result =
        x11_test::runCommand(command, x11_test::bareSessionEnvironment(session.server().display()));
    if (!result.succeeded()) return "failed: " + result.output.toStdString();
    return result.output.trimmed().toStdString();
  }
};

TEST_F(MsaaToggleTest, DefaultActionTogglesTheCellOnTheScreen) {
  session.clickButton(Button::Stopp);
  const Cell cell{12, 5};
  EXPECT_EQ(toggle(cell), "lebend");
  EXPECT_TRUE(session.waitForSteadyField(Field::withLiving({cell})));
  EXPECT_EQ(toggle(cell), "tot");
  EXPECT_TRUE(session.waitForSteadyField(Field{}));
}

}  // namespace
}  // namespace vorla_e2e
