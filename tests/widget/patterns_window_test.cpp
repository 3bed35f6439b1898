// Patterns in the window: Ctrl+C and Ctrl+V wherever the focus is, drops on
// the window, and the message box of a refusal.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "classicbutton.h"
#include "drawgrid.h"
#include "intervaltimer.h"
#include "patterns.h"
#include "windowfixture.h"

namespace {

// A glider, and where it lands centred: its 3 x 3 box at columns 38..40,
// rows 10..12 (from 0).
constexpr char kGliderRle[] = "x = 3, y = 3\nbo$2bo$3o!\n";
const Field kGliderCentred = Field::withLiving({{39, 10}, {40, 11}, {38, 12}, {39, 12}, {40, 12}});

std::vector<QMessageBox*> messageBoxes() {
  std::vector<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible())
      boxes.push_back(box);
  }
  return boxes;
}

void setClipboard(const char* text) { QGuiApplication::clipboard()->setText(QString(text)); }

class PatternWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The offscreen platform says so of every message box it shows.
    allowWarning("This plugin does not support propagateSizeHints()");
  }
  // Ctrl+letter as the focused widget gets it from the window system.
  void ctrl(char letter) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, letter, Qt::ControlModifier);
  }
  // Drops data on the window at window point `at`; returns whether the
  // window took the drag.
  bool drop(QMimeData* data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &dropped);
    return dropped.isAccepted();
  }
};

TEST_F(PatternWindowTest, CtrlVWithTheFocusOnAButtonOrTheGridPlacesThePatternAndKeepsB) {
  stopTimer();
  // B holds the turned blinker; a paste edits A only, as a click does.
  setFieldA(kBlinker);
  window().btnNext->click();
  setClipboard(kGliderRle);
  Field pasted = kBlinkerTurned;
  for (const Cell c : kGliderCentred.livingCells()) pasted.set(c, true);
  for (QWidget* focus : std::vector<QWidget*>{window().btnStart, window().Spielfeld}) {
    setFieldA(kBlinkerTurned);
    focus->setFocus();
    settle();
    ctrl('v');
    // The clipboard answers from the event loop, never inside the key.
    EXPECT_EQ(fieldA(), kBlinkerTurned);
    settle();
    EXPECT_EQ(fieldA(), pasted);
    EXPECT_EQ(fieldIn(screen()), fieldA()) << "painted when the answer came";
    EXPECT_EQ(fieldB(), kBlinkerTurned);
  }
  // Stopp brings back the last computed generation: the glider goes.
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), kBlinkerTurned);
}

TEST_F(PatternWindowTest, CtrlCPutsTheFieldOnTheClipboardAndChangesNothing) {
  stopTimer();
  setFieldA(kGliderCentred);
  window().btnNext->click();
  const Field shown = fieldA();
  const Field b = fieldB();
  window().btnLeer->setFocus();
  settle();
  ctrl('c');
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.toStdString(), patterns::WriteRle([&] {
              unitvorla::Raum r{};
              for (const Cell c : shown.livingCells()) r(c.col + 1, c.row + 1) = true;
              return r;
            }()));
  EXPECT_EQ(fieldA(), shown);
  EXPECT_EQ(fieldB(), b);
  EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PatternWindowTest, ARefusalShowsItsBoxOnlyAfterTheHandlerReturnedOneAtATime) {
  setFieldA(kBlinker);
  const bool running = window().tmrAnimation->isEnabled();
  setClipboard("x = 120, y = 30\n120o!\n");
  window().FormPaste();
  // Not inside the handler: the clipboard's answer and the box wait for the
  // event loop.
  EXPECT_TRUE(messageBoxes().empty());
  settle();
  // A second refusal waits for the first box.
  QGuiApplication::clipboard()->clear();
  window().FormPaste();
  settle();
  std::vector<QMessageBox*> boxes = messageBoxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(
      boxes.front()->text().toStdString(),
      "Zeile 1: Das Muster ist 120 \u00d7 30 Zellen gro\u00df; das Spielfeld hat 80 \u00d7 24.");
  EXPECT_EQ(boxes.front()->windowTitle(), QString("vorla"));
  EXPECT_EQ(boxes.front()->icon(), QMessageBox::Warning);
  EXPECT_TRUE(boxes.front()->isModal());
  EXPECT_EQ(window().tmrAnimation->isEnabled(), running);
  QTest::keyClick(boxes.front(), Qt::Key_Return);
  settle();
  boxes = messageBoxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes.front()->text().toStdString(), "Die Zwischenablage enth\u00e4lt keinen Text.");
  QTest::keyClick(boxes.front(), Qt::Key_Escape);
  settle();
  EXPECT_TRUE(messageBoxes().empty());
  // The field is as it was (the running animation has stepped it since).
  EXPECT_EQ(fieldA().living(), 3);
}

TEST_F(PatternWindowTest, TheAnimationTicksWhileABoxIsOpen) {
  setFieldA(kBlinker);
  setClipboard("Hallo");
  window().FormPaste();
  // The clipboard's answer, then the box, each from the event loop.
  ASSERT_TRUE(QTest::qWaitFor([] { return !messageBoxes().empty(); }, 1000));
  ASSERT_EQ(messageBoxes().size(), 1U);
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  ASSERT_TRUE(ticks.wait(1000));
  EXPECT_TRUE(fieldA() == kBlinker || fieldA() == kBlinkerTurned);
  QTest::keyClick(messageBoxes().front(), Qt::Key_Return);
  settle();
}

TEST_F(PatternWindowTest, DropsTakeTextOrOneFile) {
  stopTimer();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString glider = dir.filePath("glider.rle");
  {
    QFile f(glider);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kGliderRle);
  }
  const QPoint onGrid = cellPoint(5, 5);
  const QPoint onPanel = window().btnZufall->geometry().center() + window().pnlBottom->pos();

  // A file, with its path as text too, as file managers drop it.
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(glider)});
  file.setText(glider);
  EXPECT_TRUE(drop(&file, onGrid));
  EXPECT_EQ(fieldA(), kGliderCentred);
  EXPECT_EQ(fieldIn(screen()), kGliderCentred);

  // Text, on a button.
  window().btnLeer->click();
  QMimeData text;
  text.setText("#Life 1.06\n0 0\n1 0\n2 0\n");
  EXPECT_TRUE(drop(&text, onPanel));
  EXPECT_EQ(fieldA(), Field::withLiving({{38, 11}, {39, 11}, {40, 11}}));

  // Two files are not taken; nothing changes.
  window().btnLeer->click();
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(glider), QUrl::fromLocalFile(glider)});
  EXPECT_FALSE(drop(&two, onGrid));
  EXPECT_EQ(fieldA(), Field{});

  // A file that cannot be read: refused with a message, nothing changes.
  QMimeData gone;
  gone.setUrls({QUrl::fromLocalFile(dir.filePath("fehlt.rle"))});
  EXPECT_TRUE(drop(&gone, onGrid));
  settle();
  ASSERT_EQ(messageBoxes().size(), 1U);
  EXPECT_TRUE(messageBoxes().front()->text().contains("nicht lesen"))
      << messageBoxes().front()->text().toStdString();
  EXPECT_EQ(fieldA(), Field{});
  QTest::keyClick(messageBoxes().front(), Qt::Key_Return);
  settle();
}

}  // namespace
