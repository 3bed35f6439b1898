// The real program with a real screen reader: Orca, under openbox, with its
// speech written to its debug file and sent to no speech server. Tab goes
// through the buttons to the grid and Right moves twice; Orca must say each
// button as a push button by its caption and each cell by its state, column
// and row. The lines Orca spoke are printed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

#include <iostream>
#include <string>
#include <vector>

#include "accessibility_session.h"
#include "child_process.h"
#include "poll_until.h"

namespace {

using namespace vorla_e2e;
using std::chrono::milliseconds;

SessionOptions underOpenbox() {
  SessionOptions options = accessibleSession();
  options.windowManager = {QStringLiteral("openbox")};
  return options;
}

// Orca's settings for the run: no speech server (the debug file still gets
// every utterance) and no braille; a cell is read alone, not its whole row
// of 80, when the row changes.
constexpr char kOrcaSettings[] = R"({
  "general": {"enableSpeech": false, "enableBraille": false, "readFullRowInGUITable": false},
  "profiles": {"default": {"profile": ["Default", "default"], "enableSpeech": false,
                           "enableBraille": false, "readFullRowInGUITable": false}},
  "keybindings": {}, "pronunciations": {}
})";

class OrcaTest : public AccessibleProgramTest {
 protected:
  OrcaTest() : AccessibleProgramTest(underOpenbox()) {}

  void TearDown() override {
    orca.stop();
    if (m_terminal >= 0) ::close(m_terminal);
    AccessibleProgramTest::TearDown();
  }

  // Starts Orca in a home and runtime folder of its own.
  ::testing::AssertionResult startOrca() {
    if (!home.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
    const QDir dir(home.path());
    if (!dir.mkpath(QStringLiteral("home/.local/share/orca")) ||
        !dir.mkpath(QStringLiteral("runtime"))) {
      return ::testing::AssertionFailure() << "cannot make Orca's folders";
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(dir.filePath(QStringLiteral("home/.local/share/orca/user-settings.conf")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write(kOrcaSettings) < 0) {
      return ::testing::AssertionFailure() << "cannot write Orca's settings";
    }
    settings.close();
    QProcessEnvironment env = session.server().environment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // Orca writes its debug output through a buffer it flushes only when
    // full or at its end; to a terminal it writes line by line. So the
    // debug file is a pseudo-terminal, read here as Orca speaks.
    const QString debugFile = openTerminal();
    if (debugFile.isEmpty()) return ::testing::AssertionFailure() << "no pseudo-terminal";
    QString error;
    if (!orca.start(QStringLiteral(VORLA_ORCA), {QStringLiteral("--debug-file=") + debugFile}, env,
                    dir.filePath(QStringLiteral("orca.stderr")), &error)) {
      return ::testing::AssertionFailure() << error.toStdString();
    }
    return ::testing::AssertionSuccess();
  }

  // A pseudo-terminal in raw mode, its main side kept here; returns the
  // path of its other side, or an empty string.
  QString openTerminal() {
    m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_terminal < 0 || ::grantpt(m_terminal) != 0 || ::unlockpt(m_terminal) != 0) return {};
    const char* path = ::ptsname(m_terminal);
    if (path == nullptr) return {};
    QString side = QString::fromLocal8Bit(path);
    // Raw: lines arrive as Orca wrote them, without a carriage return added.
    const int fd = ::open(path, O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios mode{};
    ::tcgetattr(fd, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(fd, TCSANOW, &mode);
    ::close(fd);
    ::fcntl(m_terminal, F_SETFL, ::fcntl(m_terminal, F_GETFL) | O_NONBLOCK);
    return side;
  }

  // What Orca has said so far, one utterance a line. Reads what Orca wrote
  // since the last call, so that Orca never waits for the terminal.
  const std::vector<std::string>& spoken() {
    static const QRegularExpression utterance(
        QStringLiteral("SPEECH OUTPUT: '(.*?)' ?(?:voice=\\S+ ?)?\\{.*\\}\\s*$"));
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(m_terminal, buffer, sizeof buffer)) > 0) m_output.append(buffer, n);
    qsizetype end = 0;
    while ((end = m_output.indexOf('\n')) >= 0) {
      const QRegularExpressionMatch m = utterance.match(QString::fromUtf8(m_output.left(end)));
      if (m.hasMatch()) m_spoken.push_back(m.captured(1).toStdString());
      m_output.remove(0, end + 1);
    }
    return m_spoken;
  }

  // Waits until Orca has said `text` after utterance number `from`;
  // returns the number of the utterance after it, or -1. With `within`,
  // an utterance that contains the text counts too.
  int waitToHear(const std::string& text, int from, milliseconds timeout = milliseconds(20000),
                 bool within = false) {
    int found = -1;
    x11_test::pollUntil(
        QDeadlineTimer(timeout.count()),
        [&] {
          const std::vector<std::string>& lines = spoken();
          for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            if (line == text || (within && line.find(text) != std::string::npos)) {
              found = i + 1;
              return true;
            }
          }
          return false;
        },
        milliseconds(50));
    return found;
  }

  QTemporaryDir home;
  x11_test::ChildProcess orca;

 private:
  int m_terminal = -1;
  QByteArray m_output;  // an unfinished line
  std::vector<std::string> m_spoken;
};

TEST_F(OrcaTest, SaysEachButtonAndEachCellItLandsOn) {
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(startOrca());
  // Orca first says the active window and its focus, the first button.
  int next = waitToHear("vorla dialog.", 0, milliseconds(60000));
  ASSERT_GE(next, 0) << "Orca did not say the window";
  next = waitToHear("N\u00e4chster Zeittakt push button.", next);
  EXPECT_GE(next, 0);
  const qint64 started = clock.elapsed();

  for (const char* caption : {"Start", "Stopp", "leer", "Zufall"}) {
    session.key(XK_Tab);
    next = waitToHear(std::string(caption) + " push button.", std::max(next, 0));
    EXPECT_GE(next, 0) << caption;
  }
  session.key(XK_Tab);
  next = waitToHear("Spielfeld.", std::max(next, 0));
  EXPECT_GE(next, 0) << "the grid";
  // The cell the focus lands on: its state, then its column and row.
  for (const char* place : {"Spalte 1, Zeile 1.", "Spalte 2, Zeile 1.", "Spalte 3, Zeile 1."}) {
    if (std::string(place) != "Spalte 1, Zeile 1.") session.key(XK_Right);
    const int at = waitToHear(place, std::max(next, 0));
    EXPECT_GE(at, 2) << place;
    if (at >= 2) {
      EXPECT_EQ(spoken().at(static_cast<std::size_t>(at - 2)), "tot.")
          << "the state before " << place;
      next = at;
    }
  }
  const qint64 finished = clock.elapsed();

  std::cout << "Orca started and spoke the window in " << started << " ms; the keys took "
            << finished - started << " ms. Orca said:\n";
  for (const std::string& line : spoken()) std::cout << "  '" << line << "'\n";
}

TEST_F(OrcaTest, SaysWhyAPasteWasRefused) {
  ASSERT_TRUE(startOrca());
  int next = waitToHear("N\u00e4chster Zeittakt push button.", 0, milliseconds(60000));
  ASSERT_GE(next, 0) << "Orca did not say the first button";
  ASSERT_TRUE(session.setClipboard("x = 120, y = 30\n120o!\n"));
  session.key(XK_v, kControl);
  // The message box's text, as Orca reads an alert.
  next =
      waitToHear("Das Muster ist 120 \u00d7 30 Zellen gro\u00df; das Spielfeld hat 80 \u00d7 24.",
                 next, milliseconds(20000), true);
  EXPECT_GE(next, 0) << "Orca did not read the refusal";
  session.key(XK_Return);
  EXPECT_TRUE(session.waitForMessageWindows(0));
  std::cout << "Orca said:\n";
  for (const std::string& line : spoken()) std::cout << "  '" << line << "'\n";
}

}  // namespace
