// The Debian package that cpack builds, unpacked as dpkg would install it:
// its control fields, its files, the software-centre data composed from it
// and the program it installs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "iconsizes.h"

QT_BEGIN_NAMESPACE
// Readable QString values in gtest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString kAppId = QStringLiteral(VORLA_APP_ID);

struct ToolRun {
  int exitCode = -1;  // -1: did not start, crashed or timed out
  QString output;     // standard output and error

  std::string text() const { return output.toStdString(); }
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  ToolRun result;
  if (!process.waitForFinished(60000)) {
    result.output = program + QStringLiteral(": ") + process.errorString();
    return result;
  }
  result.output = QString::fromLocal8Bit(process.readAll());
  if (process.exitStatus() == QProcess::NormalExit) {
    result.exitCode = process.exitCode();
  }
  return result;
}

// Ends a process with SIGTERM first, so that Xvfb removes its socket and lock.
void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) {
    return;
  }
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished();
  }
}

// Fields of the package's control file, as dpkg-deb reads them.

struct ControlCase {
  const char* field;
  QString pattern;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.field; }

class ControlFieldTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlFieldTest, Matches) {
  const ControlCase& c = GetParam();
  const ToolRun field =
      runTool(QStringLiteral(DPKG_DEB),
              {QStringLiteral("--field"), QStringLiteral(VORLA_DEB), QLatin1String(c.field)});
  ASSERT_EQ(field.exitCode, 0) << field.text();
  EXPECT_TRUE(QRegularExpression(c.pattern).match(field.output.trimmed()).hasMatch())
      << c.field << ": " << field.text() << " does not match " << c.pattern.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Package, ControlFieldTest,
    ::testing::Values(
        ControlCase{"Package", QStringLiteral("^vorla$")},
        ControlCase{"Version", QLatin1Char('^') +
                                   QRegularExpression::escape(QStringLiteral(VORLA_VERSION)) +
                                   QLatin1Char('$')},
        // Filled in by dpkg-shlibdeps from the libraries the program links.
        ControlCase{"Depends", QStringLiteral("(^|, )libqt6widgets6 \\(>= [^)]+\\)(,|$)")}));

// Each test unpacks the package into a folder of its own.

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
    const ToolRun unpack = runTool(QStringLiteral(DPKG_DEB),
                                   {QStringLiteral("-x"), QStringLiteral(VORLA_DEB), root()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.text();
  }

  QString root() const { return dir_.filePath(QStringLiteral("root")); }
  QString installed(const QString& path) const { return root() + QLatin1Char('/') + path; }
  QString workPath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

QString themeIcon(int size) {
  return QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
}

TEST_F(PackageTest, InstallsExactlyTheProgramAndItsDesktopFiles) {
  QStringList expected{
      QStringLiteral("usr/bin/vorla"),
      QStringLiteral("usr/share/applications/") + kAppId + QStringLiteral(".desktop"),
      QStringLiteral("usr/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"),
      QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
      QStringLiteral("usr/share/doc/vorla/copyright"),
      QStringLiteral("usr/share/doc/vorla/changelog.gz"),
      QStringLiteral("usr/share/man/man1/vorla.1.gz"),
  };
  for (const int size : kIconSizes) {
    expected << themeIcon(size);
  }
  QStringList files;
  QDirIterator it(root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    files << QDir(root()).relativeFilePath(it.next());
  }
  files.sort();
  expected.sort();
  EXPECT_EQ(files, expected);
  EXPECT_TRUE(QFileInfo(installed(QStringLiteral("usr/bin/vorla"))).isExecutable());
}

TEST_F(PackageTest, ThemeIconsHaveTheSizeOfTheirFolder) {
  for (const int size : kIconSizes) {
    EXPECT_EQ(QImage(installed(themeIcon(size))).size(), QSize(size, size))
        << themeIcon(size).toStdString();
  }
}

TEST_F(PackageTest, DesktopEntryStartsTheInstalledProgram) {
  const QSettings entry(
      installed(QStringLiteral("usr/share/applications/") + kAppId + QStringLiteral(".desktop")),
      QSettings::IniFormat);
  const QString exec = entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
  const QString program = exec.section(QLatin1Char(' '), 0, 0);
  ASSERT_FALSE(program.isEmpty()) << "no Exec key";
  EXPECT_TRUE(QFileInfo(installed(QStringLiteral("usr/bin/") + program)).isExecutable())
      << "Exec=" << exec.toStdString();
}

// What a software centre shows comes from the metainfo, the desktop entry it
// launches and the theme icon that entry names; composing the catalog fails
// when one of them does not lead to the next.
TEST_F(PackageTest, SoftwareCentreCatalogComposesWithTheIcon) {
  const QString data = workPath(QStringLiteral("catalog"));
  const QString icons = workPath(QStringLiteral("icons"));
  const ToolRun compose = runTool(
      QStringLiteral(APPSTREAMCLI),
      {QStringLiteral("compose"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
       QStringLiteral("--origin=vorla"), QStringLiteral("--prefix=/usr"),
       QStringLiteral("--data-dir=") + data, QStringLiteral("--icons-dir=") + icons, root()});
  EXPECT_EQ(compose.exitCode, 0) << compose.text();
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/vorla.xml.gz"))) << compose.text();
  EXPECT_TRUE(
      QFileInfo::exists(icons + QStringLiteral("/64x64/") + kAppId + QStringLiteral(".png")))
      << compose.text();
}

// The installed program on an X server of its own, without a window manager.
class InstalledProgramTest : public PackageTest {
 protected:
  void TearDown() override {
    stop(program_);
    stop(xvfb_);
  }

  QProcess xvfb_;
  QProcess program_;
};

TEST_F(InstalledProgramTest, ShowsItsWindow) {
  // Xvfb writes its display number to the given descriptor once it accepts
  // connections.
  xvfb_.setStandardErrorFile(QProcess::nullDevice());
  xvfb_.start(QStringLiteral(XVFB),
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")});
  const QDeadlineTimer xvfbDeadline(20000);
  while (!xvfb_.canReadLine() && !xvfbDeadline.hasExpired() &&
         xvfb_.state() != QProcess::NotRunning) {
    xvfb_.waitForReadyRead(100);
  }
  ASSERT_TRUE(xvfb_.canReadLine())
      << "Xvfb reported no display: " << xvfb_.errorString().toStdString();
  const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb_.readLine()).trimmed();

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  program_.setProcessEnvironment(environment);
  program_.setProcessChannelMode(QProcess::MergedChannels);
  program_.start(installed(QStringLiteral("usr/bin/vorla")), {});
  ASSERT_TRUE(program_.waitForStarted()) << program_.errorString().toStdString();

  // A viewable top-level window of this process with the program's caption.
  QProcess search;
  search.setProcessEnvironment(environment);
  const QStringList searchArguments{QStringLiteral("search"),
                                    QStringLiteral("--all"),
                                    QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"),
                                    QString::number(program_.processId()),
                                    QStringLiteral("--name"),
                                    QStringLiteral("^vorla$")};
  bool shown = false;
  const QDeadlineTimer deadline(20000);
  while (!shown && !deadline.hasExpired()) {
    search.start(QStringLiteral(XDOTOOL), searchArguments);
    shown = search.waitForFinished() && search.exitStatus() == QProcess::NormalExit &&
            search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
    // Also the pause between searches; QProcess notices the end only here.
    if (!shown && program_.waitForFinished(100)) {
      break;
    }
  }
  EXPECT_TRUE(shown) << "no window on " << display.toStdString() << "; the program "
                     << (program_.state() == QProcess::Running
                             ? std::string("runs")
                             : "has ended with exit code " + std::to_string(program_.exitCode()))
                     << ": " << program_.readAll().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QCoreApplication application(argc, argv);  // for QProcess
  return RUN_ALL_TESTS();
}
