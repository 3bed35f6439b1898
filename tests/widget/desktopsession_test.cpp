// Preparing the process for the desktop: the private runtime folder and the
// choice of platform, with the environment set up by each case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "desktopsession.h"
#include "windowfixture.h"

namespace {

// Sets environment variables for one test and restores them afterwards.
class Environment {
 public:
  Environment() = default;
  // A copy would restore the same variables a second time, possibly over values set since.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  // Runs when the test ends, also when a failed ASSERT leaves it early. A variable that was set
  // but empty comes back empty, and one that was unset is removed again.
  ~Environment() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        qputenv(name.c_str(), *value);
      } else {
        qunsetenv(name.c_str());
      }
    }
  }
  void set(const char* name, const QByteArray& value) {
    save(name);
    qputenv(name, value);
  }
  void unset(const char* name) {
    save(name);
    qunsetenv(name);
  }

 private:
  // Keeps only the first value seen for a name. With set("TMPDIR", a) followed by set("TMPDIR",
  // b), the second call finds the entry and returns, so the destructor restores what stood there
  // before the test and not a.
  void save(const char* name) {
    if (m_saved.contains(name)) return;
    // qgetenv returns an empty array both for an unset and for an empty variable, so the unset
    // state has to be asked for separately.
    m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
  }
  std::map<std::string, std::optional<QByteArray>> m_saved;
};

// Not the product's name, so that the folder's name is seen to follow the argument.
constexpr char kProgram[] = "window_tests";
// Begins with a slash so that it can be appended to a base folder. For user id 1000 it gives
// "/window_tests-runtime-1000".
QByteArray folderName() { return "/window_tests-runtime-" + QByteArray::number(getuid()); }

// Type and permission bits of what stands at the path itself: lstat does not follow a symbolic
// link, so a link to a folder does not count as a folder. 0 means that nothing could be read
// there; an existing entry has type bits and is never 0.
mode_t modeOf(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 ? info.st_mode : 0;
}

struct TempCase {
  const char* name;
  // GoogleTest prints a parameter through this operator, so a failure shows the case's name and
  // not the bytes of the struct.
  friend std::ostream& operator<<(std::ostream& out, const TempCase& c) { return out << c.name; }
  // TMPDIR: nullptr for unset, "%" for the test's own existing folder.
  const char* tmpdir;
  bool inOwnFolder;  // else in /tmp
};

class RuntimeFolderTest : public ::testing::TestWithParam<TempCase> {};

TEST_P(RuntimeFolderTest, LiesInAnExistingTemporaryFolderAndIsPrivate) {
  const TempCase& c = GetParam();
  // Declared before env and therefore destroyed after it: TMPDIR is restored before the folder it
  // may name is deleted.
  QTemporaryDir own;
  ASSERT_TRUE(own.isValid());
  Environment env;
  // A value already present would be kept, as ALoginSessionsFolderIsKept checks. Unsetting it
  // through env also records it, so the value that provideRuntimeDirectory writes is undone at the
  // end.
  env.unset("XDG_RUNTIME_DIR");
  if (c.tmpdir == nullptr) {
    env.unset("TMPDIR");
  } else if (std::string(c.tmpdir) == "%") {
    env.set("TMPDIR", QFile::encodeName(own.path()));
  } else {
    env.set("TMPDIR", c.tmpdir);
  }

  desktopsession::provideRuntimeDirectory(kProgram);

  // The expected base is the canonical path, since the temporary folder may itself be reached
  // through a symbolic link. When TMPDIR is unset or names no existing folder, /tmp takes its
  // place.
  const QByteArray base =
      c.inOwnFolder ? QFile::encodeName(QDir(own.path()).canonicalPath()) : QByteArray("/tmp");
  const QByteArray expected = base + folderName();
  EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), expected);
  EXPECT_TRUE(S_ISDIR(modeOf(expected)));
  EXPECT_EQ(modeOf(expected) & 0777, 0700U);
  // An empty base would leave just folderName(), a path directly under the root. The missing
  // folders in the table are the cases that could lead there.
  EXPECT_EQ(modeOf(folderName()), 0U) << "a runtime folder at the root";
}

const TempCase kTempCases[] = {
    {"TMPDIR names an existing folder", "%", true},
    {"TMPDIR unset", nullptr, false},
    {"TMPDIR names a missing folder", "/no/such/folder", false},
    {"TMPDIR is a missing relative folder", "no-such-folder", false},
};
INSTANTIATE_TEST_SUITE_P(Temporary, RuntimeFolderTest, ::testing::ValuesIn(kTempCases),
                         caseName<TempCase>);

// What stands at the folder's place already decides whether it is used.
struct RefusalCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }
  // Puts an obstacle at path, where the runtime folder would go; elsewhere is an existing folder
  // with mode 0700. It returns void because the ASSERT macros inside it need that.
  void (*prepare)(const QByteArray& path, const QByteArray& elsewhere);
};

class RuntimeFolderRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RuntimeFolderRefusalTest, LeavesTheEnvironmentAlone) {
  QTemporaryDir own;
  ASSERT_TRUE(own.isValid());
  const QByteArray base = QFile::encodeName(QDir(own.path()).canonicalPath());
  const QByteArray path = base + folderName();
  ASSERT_EQ(::mkdir((base + "/elsewhere").constData(), 0700), 0);
  // The obstacle has to stand there before the functions under test look at the path.
  GetParam().prepare(path, base + "/elsewhere");
  Environment env;
  env.unset("XDG_RUNTIME_DIR");
  env.set("TMPDIR", base);

  // An empty result is the refusal. The call is checked by itself first, then through
  // provideRuntimeDirectory, which must not set the variable at all, not even to an empty value.
  EXPECT_TRUE(desktopsession::privateRuntimeDirectory(kProgram).isEmpty());
  desktopsession::provideRuntimeDirectory(kProgram);
  EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

const RefusalCase kRefusalCases[] = {
    {"a symbolic link to a private folder",
     [](const QByteArray& path, const QByteArray& elsewhere) {
       // The link's target is a private folder of the same user, so the link itself is the only
       // ground for refusing it.
       ASSERT_EQ(::symlink(elsewhere.constData(), path.constData()), 0);
     }},
    {"a folder open to others",
     [](const QByteArray& path, const QByteArray&) {
       ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
       // The mode given to mkdir is reduced by the umask: with umask 077 a folder asked for with
       // 0755 would end up as 0700. chmod sets the bits exactly.
       ASSERT_EQ(::chmod(path.constData(), 0755), 0);
     }},
    {"a file",
     [](const QByteArray& path, const QByteArray&) {
       QFile file(QFile::decodeName(path));
       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
     }},
};
INSTANTIATE_TEST_SUITE_P(Refused, RuntimeFolderRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         caseName<RefusalCase>);

// Name, place and mode 0700 are those of an acceptable folder; only the owner differs. Without
// root the chown would fail, hence the skip.
TEST(RuntimeFolderTest, AFolderOfAnotherUserIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  QTemporaryDir own;
  ASSERT_TRUE(own.isValid());
  const QByteArray base = QFile::encodeName(QDir(own.path()).canonicalPath());
  ASSERT_EQ(::mkdir((base + folderName()).constData(), 0700), 0);
  ASSERT_EQ(::chown((base + folderName()).constData(), 65534, 65534), 0);
  Environment env;
  env.set("TMPDIR", base);
  EXPECT_TRUE(desktopsession::privateRuntimeDirectory(kProgram).isEmpty());
}

// A value that is already set is left as it is, although this test never creates the folder it
// names.
TEST(RuntimeFolderTest, ALoginSessionsFolderIsKept) {
  Environment env;
  env.set("XDG_RUNTIME_DIR", "/run/user/4242");
  desktopsession::provideRuntimeDirectory(kProgram);
  EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "/run/user/4242");
}

struct PlatformCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& out, const PlatformCase& c) {
    return out << c.name;
  }
  const char* platform;  // QT_QPA_PLATFORM, nullptr for unset
  const char* display;   // DISPLAY
  const char* wayland;   // WAYLAND_DISPLAY
  const char* tried;     // what choosePlatform reports; empty when it chooses
  const char* chosen;    // QT_QPA_PLATFORM afterwards
};

class PlatformChoiceTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoiceTest, NamesWhatWasTriedWhenNoDisplayAnswers) {
  const PlatformCase& c = GetParam();
  // A relative WAYLAND_DISPLAY names a socket inside XDG_RUNTIME_DIR. Pointing that at a new,
  // empty folder means wayland-4711 finds nothing, whatever desktop the tests run on.
  QTemporaryDir runtime;  // no compositor listens in here
  ASSERT_TRUE(runtime.isValid());
  Environment env;
  env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  for (const auto& [name, value] :
       {std::pair{"QT_QPA_PLATFORM", c.platform}, std::pair{"DISPLAY", c.display},
        std::pair{"WAYLAND_DISPLAY", c.wayland}}) {
    // Each variable goes through env in either branch, so it is recorded even when the case leaves
    // it unset, and a QT_QPA_PLATFORM written by choosePlatform does not reach the next test.
    if (value == nullptr) {
      env.unset(name);
    } else {
      env.set(name, value);
    }
  }

  EXPECT_EQ(desktopsession::choosePlatform().toStdString(), c.tried);
  // An unset variable reads as empty here, so "" in the table stands for no platform chosen.
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM").toStdString(), c.chosen);
}

// The first three cases must report each display with its own reason, X first, and choose nothing.
// In the last one neither display is set, yet nothing is reported, because QT_QPA_PLATFORM already
// holds a value.
const PlatformCase kPlatformCases[] = {
    {"nothing set", nullptr, nullptr, nullptr, "DISPLAY is not set, WAYLAND_DISPLAY is not set",
     ""},
    {"no X server", nullptr, ":4711", nullptr,
     "no X server answers at DISPLAY=:4711, WAYLAND_DISPLAY is not set", ""},
    {"no X server and no compositor", nullptr, ":4711", "wayland-4711",
     "no X server answers at DISPLAY=:4711, no Wayland compositor answers at "
     "WAYLAND_DISPLAY=wayland-4711",
     ""},
    {"the user's platform wins", "offscreen", nullptr, nullptr, "", "offscreen"},
};
INSTANTIATE_TEST_SUITE_P(Desktops, PlatformChoiceTest, ::testing::ValuesIn(kPlatformCases),
                         caseName<PlatformCase>);

}  // namespace
