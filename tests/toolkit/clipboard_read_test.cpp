// The bounded clipboard reads: sequences of Ctrl+V, answers and the timer,
// each against what every read's done handler receives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "toolkit/core/clipboardread.h"

namespace {

using toolkit::ClipboardRead;
using toolkit::ClipboardReads;
using Result = ClipboardRead::Result;
using std::chrono::milliseconds;

// Plays scripted sequences of starts, answers and timer checks on ClipboardReads, handing in the
// time as a value so that no test has to wait. start() takes a handler and gives a number,
// answer() names the read by that number, and expire() ends a read whose deadline has come. Only
// one read is under way at a time; a start in the meantime gives 0 and its handler is not called.
// What the handlers received is collected per Start and compared at the end.
enum class Op { Start, Answer, Expire };

struct Step {
  Op op = Op::Start;
  int ms = 0;          // when, after the clock's start
  int read = 0;        // Answer: the answer to the read started by the nth Start (1-based)
  std::string text{};  // Answer: the text, or "" for NoText
  bool taken = false;  // start() gave a number, answer() or expire() ended a read
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  // What each Start's done received, in order of the Starts: "text:...",
  // "none" (NoText), "no answer", or "" for never called.
  std::vector<std::string> received;
};

// The "text:" prefix keeps a clipboard text such as "none" apart from the result of that name. No
// branch gives an empty string, which is left to mean a handler that was not called.
std::string describe(const ClipboardRead& read) {
  switch (read.result) {
    case Result::Text:
      return "text:" + read.text;
    case Result::NoText:
      return "none";
    case Result::NoAnswer:
      return "no answer";
  }
  return "?";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The bound is 2000 ms from the Start and the deadline itself is already too late. A read started
// at 10 is due at 2010, so at 2009 the timer does nothing and an answer still counts. One started
// at 0 refuses an answer at 2000, yet stays under way until expire() ends it.
const std::vector<Case> kCases = {
    {"answer in time",
     {{Op::Start, 0, 0, "", true}, {Op::Answer, 150, 1, "x = 1", true}},
     {"text:x = 1"}},
    {"empty clipboard", {{Op::Start, 0, 0, "", true}, {Op::Answer, 3, 1, "", true}}, {"none"}},
    {"answer just before the bound",
     {{Op::Start, 10, 0, "", true},
      {Op::Expire, 2009, 0, "", false},
      {Op::Answer, 2009, 1, "o!", true}},
     {"text:o!"}},
    {"no answer: refused at the bound, not before",
     {{Op::Start, 0, 0, "", true},
      {Op::Expire, 1999, 0, "", false},
      {Op::Expire, 2000, 0, "", true},
      {Op::Expire, 2500, 0, "", false}},
     {"no answer"}},
    {"a late answer is dropped",
     {{Op::Start, 0, 0, "", true},
      {Op::Expire, 2000, 0, "", true},
      {Op::Answer, 2001, 1, "o!", false}},
     {"no answer"}},
    {"an answer after the bound but before the timer is dropped",
     {{Op::Start, 0, 0, "", true},
      {Op::Answer, 2000, 1, "o!", false},
      {Op::Expire, 2001, 0, "", true}},
     {"no answer"}},
    {"a second Ctrl+V while waiting joins the first",
     {{Op::Start, 0, 0, "", true},
      {Op::Start, 500, 0, "", false},
      {Op::Answer, 600, 1, "o!", true}},
     {"text:o!", ""}},
    {"a second Ctrl+V does not extend the bound",
     {{Op::Start, 0, 0, "", true},
      {Op::Start, 1900, 0, "", false},
      {Op::Expire, 2000, 0, "", true}},
     {"no answer", ""}},
    {"the next read after an answer",
     {{Op::Start, 0, 0, "", true},
      {Op::Answer, 10, 1, "a", true},
      {Op::Start, 20, 0, "", true},
      {Op::Answer, 30, 2, "b", true}},
     {"text:a", "text:b"}},
    {"the next read after a refusal; the old read's late answer is dropped",
     {{Op::Start, 0, 0, "", true},
      {Op::Expire, 2000, 0, "", true},
      {Op::Start, 3000, 0, "", true},
      {Op::Answer, 3100, 1, "old", false},
      {Op::Answer, 3200, 2, "new", true}},
     {"no answer", "text:new"}},
    {"a second answer to the same read is dropped",
     {{Op::Start, 0, 0, "", true}, {Op::Answer, 10, 1, "a", true}, {Op::Answer, 20, 1, "b", false}},
     {"text:a"}},
    {"nothing under way: answers and the timer do nothing",
     {{Op::Expire, 5000, 0, "", false}, {Op::Answer, 5000, 1, "a", false}},
     {}},
};

class ClipboardReadsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClipboardReadsTest, EachReadEndsOnceWithinTheBound) {
  const Case& c = GetParam();
  const ClipboardReads::Clock::time_point origin{};
  ClipboardReads reads;
  std::vector<std::uint64_t> ids;
  std::vector<std::string> received;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    const auto now = origin + milliseconds(step.ms);
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (step.op) {
      case Op::Start: {
        // The handler keeps the index, not a reference to the string: a later Start grows the
        // vector and may move its elements. The slot is added even for a Start that will be
        // refused, so that its "" shows up in the comparison.
        const std::size_t index = received.size();
        received.emplace_back();
        const std::uint64_t id = reads.start(now, [&received, index](const ClipboardRead& read) {
          EXPECT_EQ(received[index], "") << "done called twice";
          received[index] = describe(read);
        });
        EXPECT_EQ(id != 0, step.taken);
        // A refused Start stores its 0 too, which keeps the nth Start at ids[n - 1].
        ids.push_back(id);
        // Checked for a read that really began; one that joins leaves the first deadline standing,
        // so a Start at 1900 still expires at 2000.
        if (step.taken) {
          EXPECT_TRUE(reads.waiting());
          EXPECT_EQ(reads.deadline(), now + ClipboardReads::kAnswerBound);
        }
        break;
      }
      case Op::Answer: {
        // A step may name one read more than were started, for the case with nothing under way. It
        // must name at least 1, since read - 1 is used as an index.
        ASSERT_LE(static_cast<std::size_t>(step.read), ids.size() + 1);
        // An answer to a read never started carries a number never given.
        const std::uint64_t id =
            static_cast<std::size_t>(step.read) <= ids.size() ? ids[step.read - 1] : 99;
        const ClipboardRead read = step.text.empty() ? ClipboardRead{Result::NoText, {}}
                                                     : ClipboardRead{Result::Text, step.text};
        EXPECT_EQ(reads.answer(id, read, now), step.taken);
        break;
      }
      case Op::Expire:
        EXPECT_EQ(reads.expire(now), step.taken);
        break;
    }
  }
  EXPECT_EQ(received, c.received);
  // A new case therefore has to answer or expire its last read.
  EXPECT_FALSE(reads.waiting()) << "every case ends with its reads ended";
}

INSTANTIATE_TEST_SUITE_P(Sequences, ClipboardReadsTest, ::testing::ValuesIn(kCases),
                         caseName<Case>);

// The first read must be over before its handler runs; otherwise the start() inside it would count
// as joining and give 0. The second read has no handler and is left waiting, which the last check
// relies on.
TEST(ClipboardReadsDone, MayStartTheNextRead) {
  ClipboardReads reads;
  const ClipboardReads::Clock::time_point origin{};
  std::uint64_t second = 0;
  const std::uint64_t first = reads.start(origin, [&](const ClipboardRead&) {
    second = reads.start(origin + milliseconds(5), nullptr);
  });
  EXPECT_TRUE(reads.answer(first, {Result::NoText, {}}, origin + milliseconds(5)));
  EXPECT_NE(second, 0U);
  EXPECT_NE(second, first);
  EXPECT_TRUE(reads.waiting());
}

}  // namespace
