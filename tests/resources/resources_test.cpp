// Checks of the files in resources/ that no standard validator covers: the
// icon in all its forms and the Windows application manifest. The desktop
// entry, the metainfo and the resource script are checked by their own
// tools (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ostream>
#include <vector>

#include "iconsizes.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in QString's
// own namespace. The two macros open and close that namespace when Qt is built with one and expand
// to nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable QString values in gtest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// VORLA_RESOURCES_DIR must be a string literal, because the compiler joins it with "/" before
// QStringLiteral takes it. The path leads to the file on disk, not to the copy compiled into the
// executable.
QString resourcePath(const QString& relative) {
  return QStringLiteral(VORLA_RESOURCES_DIR "/") + relative;
}

QString pngPath(int size) { return resourcePath(QStringLiteral("icons/vorla-%1.png").arg(size)); }

// Parses an XML file with namespace processing; fails the test on errors.
QDomDocument readXml(const QString& path) {
  QFile file(path);
  // ADD_FAILURE records the failure without leaving the function, so callers carry on with a null
  // document. That does no harm further on: a null document element has an empty local name, which
  // matches no path.
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << path.toStdString() << ": "
                  << file.errorString().toStdString();
    return {};
  }
  QDomDocument doc;
  QString error;
  int line = 0;
  int column = 0;
  // The argument true turns namespace processing on. Without it localName() and namespaceURI()
  // would stay empty and no lookup below would match anything.
  if (!doc.setContent(&file, true, &error, &line, &column)) {
    ADD_FAILURE() << path.toStdString() << ":" << line << ":" << column << ": "
                  << error.toStdString();
  }
  return doc;
}

// The icon comes in six sizes from 16 to 256 pixels; everything else derives
// its sizes from this list.
TEST(IconSizes, AreSixFrom16To256Ascending) {
  // An assertion, because front() and back() need a list that is not empty.
  ASSERT_EQ(kIconSizes.size(), 6U);
  EXPECT_EQ(kIconSizes.front(), 16);
  EXPECT_EQ(kIconSizes.back(), 256);
  EXPECT_TRUE(std::is_sorted(kIconSizes.begin(), kIconSizes.end()));
  // is_sorted accepts equal neighbours, so 16, 16 would pass it. adjacent_find reaches the end
  // only if no neighbours are equal, which makes the order strictly ascending.
  EXPECT_EQ(std::adjacent_find(kIconSizes.begin(), kIconSizes.end()), kIconSizes.end());
}

TEST(IcoFile, HoldsEverySizeWithTheSameArtworkAsThePngs) {
  QImageReader reader(resourcePath(QStringLiteral("icons/vorla.ico")), "ico");
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  ASSERT_EQ(reader.imageCount(), static_cast<int>(kIconSizes.size()));
  // Collected as found and sorted after the loop, since the order of the images inside the .ico
  // file does not matter.
  std::vector<int> sizes;
  for (int i = 0; i < reader.imageCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "image " << i);
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage fromIco = reader.read();
    ASSERT_FALSE(fromIco.isNull()) << reader.errorString().toStdString();
    // The width alone picks the PNG to compare with, so the image has to be square first.
    ASSERT_EQ(fromIco.width(), fromIco.height());
    sizes.push_back(fromIco.width());
    const QImage png(pngPath(fromIco.width()));
    ASSERT_FALSE(png.isNull()) << "no PNG of size " << fromIco.width();
    // QImage's comparison also fails on differing pixel formats, and the two decoders may choose
    // different ones. Converting both to ARGB32 leaves only size and pixels to compare.
    EXPECT_TRUE(fromIco.convertToFormat(QImage::Format_ARGB32) ==
                png.convertToFormat(QImage::Format_ARGB32))
        << "pixels differ from vorla-" << fromIco.width() << ".png";
  }
  std::sort(sizes.begin(), sizes.end());
  // Catches what the image count cannot: six images with size 16 twice and another size missing.
  EXPECT_EQ(sizes, std::vector<int>(kIconSizes.begin(), kIconSizes.end()));
}

// The parameter is the edge length in pixels, which also selects the file name.
class PngIconTest : public ::testing::TestWithParam<int> {};

TEST_P(PngIconTest, LoadsAtItsSizeWithBlackCellsOnALighterGround) {
  const int size = GetParam();
  const QImage image(pngPath(size));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(size, size));

  int black = 0;
  int other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Only fully opaque pure black counts as black. A transparent pixel often has zero in all
      // colour channels too, and the alpha check sends it to the other count.
      if (qAlpha(pixel) == 255 && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0) {
        ++black;
      } else {
        ++other;
      }
    }
  }
  // One pixel of each kind is enough: a solid black image fails the second check, a fully
  // transparent one the first.
  EXPECT_GT(black, 0);
  EXPECT_GT(other, 0);

  // The ":/" prefix reads the image from the Qt resources linked into the executable. A resource
  // entry that leads to another size's file would load but fail the comparison below.
  const QString resource = QStringLiteral(":/icons/vorla-%1.png").arg(size);
  const QImage compiledIn(resource);
  ASSERT_FALSE(compiledIn.isNull()) << resource.toStdString() << " is not a resource";
  EXPECT_TRUE(compiledIn == image) << resource.toStdString() << " differs from the file";
}

// Runs once for each entry of kIconSizes, so a new size is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Resources, PngIconTest, ::testing::ValuesIn(kIconSizes));

// XML files: well-formed UTF-8 with the expected document element.

constexpr const char* kAsmV1 = "urn:schemas-microsoft-com:asm.v1";
constexpr const char* kSvg = "http://www.w3.org/2000/svg";

// The root's namespace is compared as a whole string here; the '|' and kAnyNs forms belong to Step
// alone.
struct XmlFileCase {
  const char* file;
  const char* rootNs;
  const char* rootName;
};

// Without this overload GoogleTest would show the parameter as raw bytes.
void PrintTo(const XmlFileCase& c, std::ostream* out) { *out << c.file; }

class XmlFileTest : public ::testing::TestWithParam<XmlFileCase> {};

TEST_P(XmlFileTest, IsWellFormedUtf8WithTheRightDocumentElement) {
  const XmlFileCase& c = GetParam();
  const QDomDocument doc = readXml(resourcePath(QString::fromLatin1(c.file)));
  // QDom keeps the XML declaration as the document's first node. A file without one passes,
  // because XML then defaults to UTF-8.
  const QDomProcessingInstruction declaration = doc.firstChild().toProcessingInstruction();
  if (!declaration.isNull() && declaration.target() == QStringLiteral("xml")) {
    // QDom rebuilds the declaration's data with single quotes, whichever quotes the file uses, so
    // this one spelling is enough.
    EXPECT_TRUE(
        declaration.data().contains(QStringLiteral("encoding='UTF-8'"), Qt::CaseInsensitive))
        << declaration.data().toStdString();
  }
  EXPECT_EQ(doc.documentElement().namespaceURI(), QLatin1String(c.rootNs));
  EXPECT_EQ(doc.documentElement().localName(), QLatin1String(c.rootName));
}

INSTANTIATE_TEST_SUITE_P(Resources, XmlFileTest,
                         ::testing::Values(XmlFileCase{"vorla.manifest", kAsmV1, "assembly"},
                                           XmlFileCase{"icons/vorla.svg", kSvg, "svg"}));

// The Windows application manifest.

// Windows reads trustInfo and application in either of these.
constexpr const char* kAsmV2OrV3 =
    "urn:schemas-microsoft-com:asm.v2|urn:schemas-microsoft-com:asm.v3";
constexpr const char* kCompatibility = "urn:schemas-microsoft-com:compatibility.v1";
// dpiAware is looked up in the 2005 namespace and dpiAwareness in the 2016 one. The right name in
// the wrong namespace is not found.
constexpr const char* kWindowsSettings2005 =
    "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const char* kWindowsSettings2016 =
    "http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr const char* kAnyNs = "*";

// One step of a path: the element's namespace (several separated by '|', or
// kAnyNs) and its local name.
struct Step {
  const char* ns;
  const char* name;
};

// Prefixes play no part, only the local name and the namespace behind it. Splitting a single
// namespace gives a list of one, so the same contains() serves one namespace or several, and it
// compares whole entries, not substrings.
bool matches(const Step& step, const QDomElement& element) {
  return element.localName() == QLatin1String(step.name) &&
         (QLatin1String(step.ns) == QLatin1String(kAnyNs) ||
          QString::fromLatin1(step.ns).split(QLatin1Char('|')).contains(element.namespaceURI()));
}

// The elements reached by `path`, whose first step is the document element.
std::vector<QDomElement> findAll(const QDomDocument& doc, const std::vector<Step>& path) {
  std::vector<QDomElement> found;
  // Also keeps path.begin() + 1 below within the vector.
  if (path.empty() || !matches(path.front(), doc.documentElement())) {
    return found;
  }
  found.push_back(doc.documentElement());
  // Goes down one level per step: found holds all matches at the current depth and is replaced by
  // their matching direct children. Every branch is followed, so two dependency elements would
  // both contribute. Once a step matches nothing, the result stays empty.
  for (auto step = path.begin() + 1; step != path.end(); ++step) {
    std::vector<QDomElement> next;
    for (const QDomElement& parent : found) {
      for (QDomElement child = parent.firstChildElement(); !child.isNull();
           child = child.nextSiblingElement()) {
        if (matches(*step, child)) {
          next.push_back(child);
        }
      }
    }
    found = std::move(next);
  }
  return found;
}

// One expectation about the manifest. The values have to agree in number too, so an unexpected
// extra element fails the case just as a missing one does.
struct ManifestCase {
  const char* what;
  std::vector<Step> path;
  const char* attribute;  // nullptr: the element's text
  QStringList expected;   // the values of every element at `path`, in any order
};

void PrintTo(const ManifestCase& c, std::ostream* out) { *out << c.what; }

class ManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestTest, HasTheRequiredValues) {
  const ManifestCase& c = GetParam();
  const QDomDocument doc = readXml(resourcePath(QStringLiteral("vorla.manifest")));
  QStringList values;
  for (const QDomElement& element : findAll(doc, c.path)) {
    // An element that lacks the attribute still adds an empty string, so it shows up in the
    // comparison.
    values << (c.attribute == nullptr ? element.text().trimmed()
                                      : element.attribute(QLatin1String(c.attribute)));
  }
  // A copy, because the parameter is const and both lists are sorted to make document order
  // irrelevant.
  QStringList expected = c.expected;
  values.sort();
  expected.sort();
  EXPECT_EQ(values, expected);
}

// Steps look at direct children only, so this reaches the application's own identity and not the
// one nested in dependentAssembly.
const std::vector<Step> kIdentity{{kAsmV1, "assembly"}, {kAsmV1, "assemblyIdentity"}};
// Each step accepts asm.v2 or asm.v3 independently of the others.
const std::vector<Step> kExecutionLevel{{kAsmV1, "assembly"},
                                        {kAsmV2OrV3, "trustInfo"},
                                        {kAsmV2OrV3, "security"},
                                        {kAsmV2OrV3, "requestedPrivileges"},
                                        {kAsmV2OrV3, "requestedExecutionLevel"}};
// All dependencies are gathered, so a second dependentAssembly would add a value to each case that
// uses this path and fail it.
const std::vector<Step> kDependency{{kAsmV1, "assembly"},
                                    {kAsmV1, "dependency"},
                                    {kAsmV1, "dependentAssembly"},
                                    {kAsmV1, "assemblyIdentity"}};
// The setting is the element's text, so its case passes nullptr as the attribute.
const std::vector<Step> kDpiAware{{kAsmV1, "assembly"},
                                  {kAsmV2OrV3, "application"},
                                  {kAsmV2OrV3, "windowsSettings"},
                                  {kWindowsSettings2005, "dpiAware"}};
// Windows 10 1607 and later prefer dpiAwareness to dpiAware.
const std::vector<Step> kDpiAwareness{{kAsmV1, "assembly"},
                                      {kAsmV2OrV3, "application"},
                                      {kAsmV2OrV3, "windowsSettings"},
                                      {kWindowsSettings2016, "dpiAwareness"}};
// This application element is in the compatibility namespace and is distinct from the one that
// holds windowsSettings. Its supportedOS siblings are all collected.
const std::vector<Step> kSupportedOs{{kAsmV1, "assembly"},
                                     {kCompatibility, "compatibility"},
                                     {kCompatibility, "application"},
                                     {kCompatibility, "supportedOS"}};

INSTANTIATE_TEST_SUITE_P(
    Resources, ManifestTest,
    ::testing::Values(
        ManifestCase{"manifest version", {{kAsmV1, "assembly"}}, "manifestVersion", {"1.0"}},
        ManifestCase{"identity type", kIdentity, "type", {"win32"}},
        ManifestCase{"identity name", kIdentity, "name", {"vorla"}},
        // Windows wants four numeric parts.
        ManifestCase{"identity version", kIdentity, "version", {VORLA_VERSION ".0"}},
        ManifestCase{"runs as the invoking user", kExecutionLevel, "level", {"asInvoker"}},
        ManifestCase{"no UI access", kExecutionLevel, "uiAccess", {"false"}},
        ManifestCase{"common controls", kDependency, "name", {"Microsoft.Windows.Common-Controls"}},
        ManifestCase{"common controls type", kDependency, "type", {"win32"}},
        ManifestCase{"common controls version 6", kDependency, "version", {"6.0.0.0"}},
        ManifestCase{"common controls architecture", kDependency, "processorArchitecture", {"*"}},
        ManifestCase{"common controls key", kDependency, "publicKeyToken", {"6595b64144ccf1df"}},
        ManifestCase{"common controls language", kDependency, "language", {"*"}},
        ManifestCase{"DPI-aware per monitor on Windows 8.1, per system before",
                     kDpiAware,
                     nullptr,
                     {"true/pm"}},
        ManifestCase{"DPI awareness per monitor, version 2 first",
                     kDpiAwareness,
                     nullptr,
                     {"PerMonitorV2, PerMonitor"}},
        ManifestCase{"supported systems",
                     kSupportedOs,
                     "Id",
                     {
                         "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Windows Vista
                         "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
                         "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
                         "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
                         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10
                     }}));

}  // namespace
