// The Debian package that cpack builds, unpacked as dpkg would install it:
// its control fields, its files, the software-centre data composed from it
// and the program it installs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <ostream>
#include <string>

#include "child_process.h"
#include "iconsizes.h"
#include "launcher.h"
#include "x11_desktop.h"
#include "xvfb.h"

QT_BEGIN_NAMESPACE
// Readable QString values in gtest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString kAppId = QStringLiteral(VORLA_APP_ID);

// A tool run to its end: how it ended and all it printed.
x11_test::CommandResult runTool(const QString& program, const QStringList& arguments) {
  return x11_test::runCommand(QStringList{program} + arguments,
                              QProcessEnvironment::systemEnvironment(), {},
                              std::chrono::seconds(60));
}

std::string text(const x11_test::CommandResult& run) { return run.output.toStdString(); }

// Fields of the package's control file, as dpkg-deb reads them.

struct ControlCase {
  const char* field;
  QString pattern;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.field; }

class ControlFieldTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlFieldTest, Matches) {
  const ControlCase& c = GetParam();
  const x11_test::CommandResult field =
      runTool(QStringLiteral(DPKG_DEB),
              {QStringLiteral("--field"), QStringLiteral(VORLA_DEB), QLatin1String(c.field)});
  ASSERT_TRUE(field.succeeded()) << text(field);
  EXPECT_TRUE(QRegularExpression(c.pattern)
                  .match(QString::fromLocal8Bit(field.output.trimmed()))
                  .hasMatch())
      << c.field << ": " << text(field) << " does not match " << c.pattern.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Package, ControlFieldTest,
    ::testing::Values(
        ControlCase{"Package", QStringLiteral("^vorla$")},
        ControlCase{"Version", QLatin1Char('^') +
                                   QRegularExpression::escape(QStringLiteral(VORLA_VERSION)) +
                                   QLatin1Char('$')},
        // Filled in by dpkg-shlibdeps from the libraries the program links.
        ControlCase{"Depends", QStringLiteral("(^|, )libqt6widgets6 \\(>= [^)]+\\)(,|$)")},
        // A Wayland session without XWayland needs Qt's Wayland plugin.
        ControlCase{"Recommends", QStringLiteral("(^|, )qt6-wayland(,|$)")}));

// Each test unpacks the package into a folder of its own.

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
    const x11_test::CommandResult unpack = runTool(
        QStringLiteral(DPKG_DEB), {QStringLiteral("-x"), QStringLiteral(VORLA_DEB), root()});
    ASSERT_TRUE(unpack.succeeded()) << text(unpack);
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
  const x11_test::CommandResult compose = runTool(
      QStringLiteral(APPSTREAMCLI),
      {QStringLiteral("compose"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
       QStringLiteral("--origin=vorla"), QStringLiteral("--prefix=/usr"),
       QStringLiteral("--data-dir=") + data, QStringLiteral("--icons-dir=") + icons, root()});
  EXPECT_TRUE(compose.succeeded()) << text(compose);
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/vorla.xml.gz"))) << text(compose);
  EXPECT_TRUE(
      QFileInfo::exists(icons + QStringLiteral("/64x64/") + kAppId + QStringLiteral(".png")))
      << text(compose);
}

// The installed program on an X server of its own, without a window manager.
TEST_F(PackageTest, InstalledProgramShowsItsWindow) {
  x11_test::Xvfb xvfb;
  QString error;
  ASSERT_TRUE(xvfb.start({}, &error)) << error.toStdString();
  x11_test::Desktop desktop;
  ASSERT_TRUE(desktop.open(xvfb.display(), &error)) << error.toStdString();
  x11_test::ChildProcess program;
  x11_test::LaunchRequest request;
  request.program = installed(QStringLiteral("usr/bin/vorla"));
  request.environment = x11_test::bareSessionEnvironment(xvfb.display());
  request.stderrPath = workPath(QStringLiteral("vorla.stderr"));
  request.title = QStringLiteral("vorla");
  request.timeout = std::chrono::milliseconds(20000);
  const bool shown = x11_test::launch(program, desktop, request, &error).has_value();
  QFile programStderr(request.stderrPath);
  EXPECT_TRUE(shown) << error.toStdString() << " on " << xvfb.display().toStdString()
                     << "; the program " << (program.running() ? "runs" : "has ended")
                     << ", its stderr: "
                     << (programStderr.open(QIODevice::ReadOnly)
                             ? programStderr.readAll().toStdString()
                             : std::string());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QCoreApplication application(argc, argv);  // for QProcess
  return RUN_ALL_TESTS();
}
