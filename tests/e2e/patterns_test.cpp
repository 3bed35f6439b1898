// Patterns in and out through the X server's CLIPBOARD: Ctrl+V places a
// pattern centred, Ctrl+C gives the field as RLE, refusals show a message
// box and leave the field and the animation as they were.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "e2e_fixture.h"
#include "xdnd_source.h"

namespace vorla_e2e {
namespace {

// A pattern written out cell by cell ('O' living, anything else dead), one
// string per row; the expected field has it centred, its box being the
// rows by the longest row.
Field centred(const std::vector<std::string>& rows, int width = -1) {
  int w = width;
  if (w < 0) {
    w = 0;
    for (const std::string& row : rows) w = std::max(w, static_cast<int>(row.size()));
  }
  const int left = (kColumns - w) / 2;
  const int top = (kRows - static_cast<int>(rows.size())) / 2;
  Field f;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == 'O') f.set(left + static_cast<int>(x), top + static_cast<int>(y), true);
    }
  }
  return f;
}

// The tests' own reading of the RLE the program writes: runs of b, o and $
// after a header line; '!' ends. Returns nothing for anything else.
std::optional<Field> decodeRle(const QByteArray& text) {
  const QList<QByteArray> lines = text.split('\n');
  Field f;
  int col = 0;
  int row = 0;
  int run = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    for (const char c : lines[i]) {
      if (c >= '0' && c <= '9') {
        run = run * 10 + (c - '0');
        continue;
      }
      const int n = run == 0 ? 1 : run;
      run = 0;
      switch (c) {
        case 'b':
          col += n;
          break;
        case 'o':
          for (int k = 0; k < n; ++k, ++col) {
            if (col >= kColumns || row >= kRows) return std::nullopt;
            f.set(col, row, true);
          }
          break;
        case '$':
          row += n;
          col = 0;
          break;
        case '!':
          return f;
        case '\r':
          break;
        default:
          return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

struct FormatCase {
  const char* name;
  const char* text;
  Field expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kGosperGun = {
    "........................O...........", "......................O.O...........",
    "............OO......OO............OO", "...........O...O....OO............OO",
    "OO........O.....O...OO..............", "OO........O...O.OO....O.O...........",
    "..........O.....O.......O...........", "...........O...O....................",
    "............OO......................",
};

const FormatCase kFormats[] = {
    {"Rle",
     "#N Gosper glider gun\n#C a comment\nx = 36, y = 9, rule = B3/S23\n"
     "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
     "obo$10bo5bo7bo$11bo3bo$12b2o!\n",
     centred(kGosperGun)},
    // The box of plaintext is the text rectangle: a dead first row and
    // column move the glider.
    {"Plaintext", "!Name: Glider\n!\n....\n..O.\n...O\n.OOO\n",
     centred({"....", "..O.", "...O", ".OOO"})},
    // Life 1.05 and 1.06: the box is the living cells' bounding box.
    {"Life106", "#Life 1.06\n0 -1\n1 -1\n-1 0\n0 0\n0 1\n", centred({".OO", "OO.", ".O."})},
    {"Life105", "#Life 1.05\n#D Acorn\n#N\n#P -3 -1\n.*\n...*\n**..***\n",
     centred({".O.....", "...O...", "OO..OOO"})},
};

class PasteTest : public VorlaE2e, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PasteTest, CtrlVPlacesThePatternCentredAndNStepsIt) {
  // Stopped on the empty field, so that each step comes from N alone.
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  ASSERT_TRUE(session.setClipboard(GetParam().text));

  session.key(XK_v, kControl);
  Field expected = GetParam().expected;
  ASSERT_TRUE(session.waitForSteadyField(expected));
  for (int step = 1; step <= 3; ++step) {
    session.key(XK_n);
    expected = nextGeneration(expected);
    ASSERT_TRUE(session.waitForSteadyField(expected)) << "after N number " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PasteTest, ::testing::ValuesIn(kFormats), caseName<FormatCase>);

using PatternTest = VorlaE2e;

TEST_F(PatternTest, APasteKeepsTheAnimationRunningAndOnlyItsBoxChanges) {
  // Cells outside the glider's box stay; the box replaces what was under it
  // (the living cell at (39,11) lies in the box, dead there).
  session.key(XK_p);
  const std::vector<Cell> clicked = {{0, 0}, {79, 23}, {39, 11}};
  for (const Cell c : clicked) session.clickCell(c);
  ASSERT_TRUE(session.waitForSteadyField(Field::withLiving({{0, 0}, {79, 23}, {39, 11}})));
  session.key(XK_s);
  // The two lone corners die at the first tick of the running animation.
  ASSERT_TRUE(session.waitForSteadyField(Field{}));

  // The glider is pasted into the running animation, and it runs on.
  ASSERT_TRUE(session.setClipboard("x = 3, y = 3\nbo$2bo$3o!\n"));
  session.key(XK_v, kControl);
  const Field glider = centred({".O.", "..O", "OOO"});
  Field first;
  ASSERT_TRUE(session.waitForFieldWhere([](const Field& f) { return f.living() == 5; }, "a glider",
                                        &first));
  ASSERT_TRUE(first == glider || generationsBetween(glider, first, 60) > 0) << first.picture();
  EXPECT_TRUE(animationAdvances(first, 5));
}

TEST_F(PatternTest, CtrlCGivesTheFieldAsRleThatCtrlVPutsBackInPlace) {
  session.key(XK_p);
  // The corners and an R-pentomino off centre: a whole field comes back
  // exactly where it was.
  const Field field = Field::withLiving(
      {{0, 0}, {79, 0}, {0, 23}, {79, 23}, {11, 4}, {12, 4}, {10, 5}, {11, 5}, {11, 6}, {53, 17}});
  for (const Cell c : field.livingCells()) session.clickCell(c);
  ASSERT_TRUE(session.waitForSteadyField(field));
  ASSERT_TRUE(session.setClipboard("nichts"));

  session.key(XK_c, kControl);
  std::optional<QByteArray> copied;
  ASSERT_TRUE(x11_test::pollUntil(QDeadlineTimer(5000),
                                  [&] {
                                    copied = session.clipboard();
                                    return copied && copied->startsWith("x = ");
                                  }))
      << "the clipboard holds: " << copied.value_or("nothing").toStdString();
  const QList<QByteArray> lines = copied->split('\n');
  EXPECT_EQ(lines.front().trimmed(), QByteArray("x = 80, y = 24, rule = B3/S23:T80,24"));
  for (const QByteArray& line : lines) EXPECT_LE(line.trimmed().size(), 70) << line.toStdString();
  const std::optional<Field> decoded = decodeRle(*copied);
  ASSERT_TRUE(decoded) << copied->toStdString();
  EXPECT_EQ(*decoded, field) << describeDifference(field, *decoded);
  // Copying changed nothing on the screen.
  ASSERT_TRUE(session.waitForSteadyField(field));

  session.key(XK_l);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  session.key(XK_v, kControl);
  EXPECT_TRUE(session.waitForSteadyField(field));
}

TEST_F(PatternTest, CtrlWithTheButtonsLettersClicksNothing) {
  session.key(XK_p);
  const Field blinker = Field::withLiving({{10, 5}, {11, 5}, {12, 5}});
  for (const Cell c : blinker.livingCells()) session.clickCell(c);
  ASSERT_TRUE(session.waitForSteadyField(blinker));
  // Stopped: N would step, S start and L clear the field.
  for (const XKeySym k : {XK_n, XK_s, XK_l}) {
    session.key(k, kControl);
    EXPECT_TRUE(session.waitForSteadyField(blinker, milliseconds(500)))
        << "after Ctrl+" << static_cast<char>(k);
  }
  // Ctrl+Z undoes the last click, where Z would fill the field; Ctrl+Y
  // redoes it.
  session.key(XK_z, kControl);
  EXPECT_TRUE(session.waitForSteadyField(Field::withLiving({{10, 5}, {11, 5}}), milliseconds(500)));
  session.key(XK_y, kControl);
  ASSERT_TRUE(session.waitForSteadyField(blinker));
  // Running: P would stop it.
  session.key(XK_s);
  session.key(XK_p, kControl);
  EXPECT_TRUE(animationAdvances(blinker, 4));
}

struct RefusalCase {
  const char* name;
  const char* clipboard;  // null: nothing on the clipboard
  bool running;           // the animation runs while the box shows
  XKeySym closeKey;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"TooBig", "x = 120, y = 30\n120o!\n", false, XK_Return},
    {"OtherRule", "x = 3, y = 1, rule = B36/S23\n3o!\n", true, XK_Escape},
    {"NoPattern", "Hallo Welt, dies ist kein Muster.\n", false, XK_Escape},
    {"HugeHeader", "x = 2000000000, y = 2000000000\n999999999o!\n", true, XK_Return},
    {"EmptyClipboard", nullptr, false, XK_Return},
};

class RefusalTest : public VorlaE2e, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AMessageBoxTellsAndTheFieldStaysToThePixel) {
  const RefusalCase& c = GetParam();
  session.key(XK_p);
  const Field blinker = Field::withLiving({{40, 3}, {40, 4}, {40, 5}});
  for (const Cell cell : blinker.livingCells()) session.clickCell(cell);
  ASSERT_TRUE(session.waitForSteadyField(blinker));
  if (c.running) session.key(XK_s);
  const Screenshot pixelsBefore = session.desktop().grab(session.layout().clientRect());
  if (c.clipboard != nullptr) {
    ASSERT_TRUE(session.setClipboard(c.clipboard));
  }

  session.key(XK_v, kControl);
  ASSERT_TRUE(session.waitForMessageWindows(1));
  // The box stays until it is closed.
  pause(milliseconds(300));
  ASSERT_EQ(session.messageWindows().size(), 1U);
  session.key(c.closeKey);
  ASSERT_TRUE(session.waitForMessageWindows(0));

  if (c.running) {
    // The blinker blinks on, in either phase, once the box's place is
    // painted again.
    Field now;
    ASSERT_TRUE(session.waitForFieldWhere(
        [&](const Field& f) { return f == blinker || f == nextGeneration(blinker); }, "the blinker",
        &now));
    EXPECT_TRUE(animationAdvances(now, 3));
    return;
  }
  ASSERT_TRUE(session.waitForSteadyField(blinker));
  const Screenshot pixelsAfter = session.desktop().grab(session.layout().clientRect());
  EXPECT_EQ(pixelsAfter.image, pixelsBefore.image);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(kRefusals),
                         caseName<RefusalCase>);

// Drops through XDND, as a file manager drops a file and a browser text.
// The program waits this long for the clipboard's owner, then refuses.
constexpr milliseconds kAnswerBound(2000);
// What the tests give a message box, once due, to show and be seen: the
// poll's own period and a map on a busy machine.
constexpr milliseconds kBoxShows(1000);

// A clipboard owner of the test's own, an xclip in the foreground, so that
// the test knows its process and can stop it.
class ClipboardOwnerTest : public VorlaE2e {
 protected:
  void TearDown() override {
    // A stopped process takes no SIGTERM.
    if (owner.running()) ::kill(static_cast<pid_t>(owner.pid()), SIGCONT);
    owner.stop();
    VorlaE2e::TearDown();
  }

  // Starts the owner serving text and waits until it is served.
  ::testing::AssertionResult serve(const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("clipboard.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
      return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    file.close();
    QString error;
    if (!owner.start(QStringLiteral(VORLA_XCLIP),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                      QStringLiteral("clipboard"), QStringLiteral("-i"), path},
                     session.server().environment(), {}, &error))
      return ::testing::AssertionFailure() << "xclip: " << error.toStdString();
    if (!x11_test::pollUntil(QDeadlineTimer(10000), [&] { return session.clipboard() == text; }))
      return ::testing::AssertionFailure() << "the CLIPBOARD does not serve the text within 10 s";
    return ::testing::AssertionSuccess();
  }

  // A running blinker, in whichever phase the screen shows; stored in *seen.
  ::testing::AssertionResult runBlinker(Field* seen) {
    const Field blinker = Field::withLiving({{40, 3}, {40, 4}, {40, 5}});
    session.key(XK_p);
    for (const Cell cell : blinker.livingCells()) session.clickCell(cell);
    if (auto drawn = session.waitForSteadyField(blinker); !drawn) return drawn;
    session.key(XK_s);
    return session.waitForFieldWhere([&](const Field& f) { return f == nextGeneration(blinker); },
                                     "the blinker turned", seen);
  }

  QTemporaryDir dir;
  ChildProcess owner;
};

TEST_F(ClipboardOwnerTest, AnOwnerThatNeverAnswersHoldsUpNothingAndIsRefusedAtTheBound) {
  ASSERT_TRUE(serve("x = 3, y = 3\nbo$2bo$3o!\n"));
  ASSERT_EQ(::kill(static_cast<pid_t>(owner.pid()), SIGSTOP), 0);
  Field seen;
  ASSERT_TRUE(runBlinker(&seen));

  QElapsedTimer waited;
  waited.start();
  session.key(XK_v, kControl);
  // While the program waits for the owner, the animation goes on, and keys
  // and the mouse work: "Stopp", then a click.
  ASSERT_TRUE(animationAdvances(seen, 2, &seen, kAnswerBound));
  session.key(XK_p);
  session.clickCell({10, 20});
  Field clicked;
  ASSERT_TRUE(session.waitForFieldWhere(
      [](const Field& f) {
        return f.living() == 4 && f.at(Cell{10, 20});
      },
      "the click", &clicked, kAnswerBound));
  EXPECT_TRUE(session.messageWindows().empty()) << "a box within " << waited.elapsed() << " ms";

  // The refusal comes at the bound, not before.
  ASSERT_TRUE(
      session.waitForMessageWindows(1, kAnswerBound + kBoxShows - milliseconds(waited.elapsed())));
  const qint64 shown = waited.elapsed();
  std::cout << "the refusal showed " << shown << " ms after Ctrl+V\n";
  EXPECT_GE(shown, kAnswerBound.count());
  // The box stays until it is closed (and has taken the focus by then).
  pause(milliseconds(300));
  ASSERT_EQ(session.messageWindows().size(), 1U);
  session.key(XK_Return);
  ASSERT_TRUE(session.waitForMessageWindows(0));
  ASSERT_TRUE(session.waitForSteadyField(clicked));

  // The owner answers at last: the answer goes nowhere.
  ASSERT_EQ(::kill(static_cast<pid_t>(owner.pid()), SIGCONT), 0);
  EXPECT_TRUE(session.waitForSteadyField(clicked, milliseconds(1000)));
  EXPECT_TRUE(session.messageWindows().empty());
}

struct LargeTextCase {
  const char* name;
  int mebibytes;  // the text's size: a glider, then text after its '!' that the reader skips
  bool placed;    // placed, or refused by its size
};

void PrintTo(const LargeTextCase& c, std::ostream* os) { *os << c.name; }

class LargeTextTest : public ClipboardOwnerTest,
                      public ::testing::WithParamInterface<LargeTextCase> {};

TEST_P(LargeTextTest, ComesInPiecesAndTheAnimationRunsOn) {
  const LargeTextCase& c = GetParam();
  QByteArray text("x = 3, y = 3\nbo$2bo$3o!\n");
  text += QByteArray(qsizetype{c.mebibytes} * 1024 * 1024 - text.size(), 'c');
  ASSERT_TRUE(serve(text));
  Field seen;
  ASSERT_TRUE(runBlinker(&seen));

  QElapsedTimer waited;
  waited.start();
  session.key(XK_v, kControl);
  if (c.placed) {
    // The glider lands in the running animation, beside the blinker.
    const Field glider = centred({".O.", "..O", "OOO"});
    Field pasted;
    ASSERT_TRUE(session.waitForFieldWhere([](const Field& f) { return f.living() == 8; },
                                          "the glider beside the blinker", &pasted,
                                          kAnswerBound + kBoxShows));
    std::cout << "the glider showed " << waited.elapsed() << " ms after Ctrl+V\n";
    Field gliderAlone = pasted;
    for (const Cell cell : pasted.livingCells()) {
      if (cell.row < 8) gliderAlone.set(cell, false);  // the blinker's rows
    }
    EXPECT_TRUE(gliderAlone == glider || generationsBetween(glider, gliderAlone, 60) > 0)
        << gliderAlone;
    EXPECT_TRUE(animationAdvances(pasted, 3));
    EXPECT_TRUE(session.messageWindows().empty());
    return;
  }
  // Refused by its size, or as no answer if it took longer than the bound.
  ASSERT_TRUE(session.waitForMessageWindows(1, kAnswerBound + kBoxShows));
  std::cout << "the refusal showed " << waited.elapsed() << " ms after Ctrl+V\n";
  pause(milliseconds(300));
  ASSERT_EQ(session.messageWindows().size(), 1U);
  session.key(XK_Return);
  ASSERT_TRUE(session.waitForMessageWindows(0));
  // The blinker blinks on, nothing else, once the box's place is painted again.
  ASSERT_TRUE(session.waitForFieldWhere(
      [&](const Field& f) { return f == seen || f == nextGeneration(seen); }, "the blinker",
      &seen));
  EXPECT_TRUE(animationAdvances(seen, 3));
}

// INCR transfers both: xclip sends anything over its request size in pieces.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeTextTest,
                         ::testing::Values(LargeTextCase{"EightMiBPlaced", 8, true},
                                           LargeTextCase{"TwentyMiBRefusedBySize", 20, false}),
                         caseName<LargeTextCase>);

class DropTest : public VorlaE2e {
 protected:
  x11_test::DropOutcome dropAt(QPoint at, const x11_test::DragData& data) {
    return x11_test::dragAndDrop(session.server().display(), session.window(), at, data);
  }
  static x11_test::DragData files(const QStringList& paths) {
    QByteArray uris;
    QByteArray plain;
    for (const QString& path : paths) {
      uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
      plain += path.toUtf8() + "\n";
    }
    return {{"text/uri-list", uris}, {"text/plain;charset=utf-8", plain}, {"UTF8_STRING", plain}};
  }
  static x11_test::DragData text(const QByteArray& utf8) {
    return {{"text/plain;charset=utf-8", utf8}, {"UTF8_STRING", utf8}, {"text/plain", utf8}};
  }
};

TEST_F(DropTest, AFileOnTheGridAndTextOnAButtonArePlacedAsAPasteIs) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString glider = dir.filePath(QStringLiteral("glider.rle"));
  {
    QFile f(glider);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
  }
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));

  const x11_test::DropOutcome file = dropAt(session.layout().inCell(5, 5), files({glider}));
  ASSERT_TRUE(file.succeeded) << file.problem.toStdString();
  ASSERT_TRUE(session.waitForSteadyField(centred({".O.", "..O", "OOO"})));

  session.key(XK_l);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  const x11_test::DropOutcome dropped =
      dropAt(session.layout().buttonCentre(Button::Zufall), text("#Life 1.06\n0 0\n1 0\n2 0\n"));
  ASSERT_TRUE(dropped.succeeded) << dropped.problem.toStdString();
  EXPECT_TRUE(session.waitForSteadyField(centred({"OOO"})));
}

TEST_F(DropTest, TwoFilesAreNotTakenAndARefusedTextTellsWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList paths;
  for (const char* name : {"a.cells", "b.cells"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OOO\n");
    paths << f.fileName();
  }
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  const QPoint onGrid = session.layout().inCell(40, 12);
  const x11_test::DropOutcome two = dropAt(onGrid, files(paths));
  EXPECT_FALSE(two.accepted) << "two files were taken";

  const x11_test::DropOutcome big = dropAt(onGrid, text("x = 120, y = 30\n120o!\n"));
  ASSERT_TRUE(big.succeeded) << big.problem.toStdString();
  ASSERT_TRUE(session.waitForMessageWindows(1));
  ASSERT_TRUE(session.waitForMessageBoxFocus());
  session.key(XK_Return);
  ASSERT_TRUE(session.waitForMessageWindows(0));
  EXPECT_TRUE(session.waitForSteadyField(Field{}));
}

}  // namespace
}  // namespace vorla_e2e
