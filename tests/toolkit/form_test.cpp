// What a form does about a close request, by what its close handler left.
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "toolkit/core/form.h"

namespace toolkit {

// Checks closeOutcome() for each action in the table, with this printer naming the outcomes in
// failure messages. It stands in namespace toolkit, outside the unnamed one, because gtest finds
// PrintTo through the namespace of the argument's type.
void PrintTo(CloseOutcome outcome, std::ostream* os) {
  switch (outcome) {
    case CloseOutcome::StayOpen:
      *os << "StayOpen";
      return;
    case CloseOutcome::Minimize:
      *os << "Minimize";
      return;
    case CloseOutcome::Close:
      *os << "Close";
      return;
  }
}

}  // namespace toolkit

namespace {

using toolkit::CloseOutcome;

struct CloseCase {
  const char* name;
  toolkit::CloseAction action;
  CloseOutcome outcome;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseOutcomeTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseOutcomeTest, FollowsTheActionTheHandlerLeft) {
  EXPECT_EQ(toolkit::closeOutcome(GetParam().action), GetParam().outcome);
}

// Hiding closes the form just as caFree does; of these actions only caNone and caMinimize keep it
// from closing.
INSTANTIATE_TEST_SUITE_P(
    Actions, CloseOutcomeTest,
    ::testing::Values(CloseCase{"left as it arrived", toolkit::caFree, CloseOutcome::Close},
                      CloseCase{"hide", toolkit::caHide, CloseOutcome::Close},
                      CloseCase{"refused", toolkit::caNone, CloseOutcome::StayOpen},
                      CloseCase{"minimise", toolkit::caMinimize, CloseOutcome::Minimize}),
    caseName<CloseCase>);

}  // namespace
