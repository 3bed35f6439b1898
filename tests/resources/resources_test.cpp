// Checks of the files in resources/: the icon in all its forms, the desktop
// entry, and the Windows resource script with its application manifest.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable QString values in gtest messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The icon sizes that ship, in pixels.
const std::vector<int> kIconSizes{16, 32, 48, 64, 128, 256};

QString resourcePath(const QString& relative) {
  return QStringLiteral(VORLA_RESOURCES_DIR "/") + relative;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << path.toStdString() << ": "
                  << file.errorString().toStdString();
    return {};
  }
  return file.readAll();
}

// ---------------------------------------------------------------------------
// A small element tree built with QXmlStreamReader.

struct XmlElement {
  QString ns;
  QString name;
  QXmlStreamAttributes attributes;
  QString text;  // character data directly inside the element, trimmed
  std::vector<std::unique_ptr<XmlElement>> children;
  XmlElement* parent = nullptr;
};

struct XmlDocument {
  std::unique_ptr<XmlElement> root;
  QString encoding;
  QString error;  // empty when the whole document parsed without error
};

XmlDocument parseXml(const QByteArray& data) {
  XmlDocument doc;
  QXmlStreamReader reader(data);
  XmlElement* current = nullptr;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartDocument:
        doc.encoding = reader.documentEncoding().toString();
        break;
      case QXmlStreamReader::StartElement: {
        auto element = std::make_unique<XmlElement>();
        element->ns = reader.namespaceUri().toString();
        element->name = reader.name().toString();
        element->attributes = reader.attributes();
        element->parent = current;
        XmlElement* const added = element.get();
        if (current == nullptr) {
          doc.root = std::move(element);
        } else {
          current->children.push_back(std::move(element));
        }
        current = added;
        break;
      }
      case QXmlStreamReader::EndElement:
        current->text = current->text.trimmed();
        current = current->parent;
        break;
      case QXmlStreamReader::Characters:
        if (current != nullptr) {
          current->text += reader.text();
        }
        break;
      default:
        break;
    }
  }
  if (reader.hasError()) {
    doc.error = QStringLiteral("line %1, column %2: %3")
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber())
                    .arg(reader.errorString());
  }
  return doc;
}

// One step of a path: the element's namespace (several may be given,
// separated by '|') and its local name.
struct Step {
  const char* ns;
  const char* name;
};

bool matches(const Step& step, const XmlElement& element) {
  return element.name == QLatin1String(step.name) &&
         QString::fromLatin1(step.ns).split(QLatin1Char('|')).contains(element.ns);
}

void collect(const XmlElement& element, const std::vector<Step>& path, std::size_t depth,
             std::vector<const XmlElement*>& found) {
  if (!matches(path[depth], element)) {
    return;
  }
  if (depth + 1 == path.size()) {
    found.push_back(&element);
    return;
  }
  for (const auto& child : element.children) {
    collect(*child, path, depth + 1, found);
  }
}

// All elements reached by `path`, whose first step is the document element.
std::vector<const XmlElement*> findAll(const XmlDocument& doc, const std::vector<Step>& path) {
  std::vector<const XmlElement*> found;
  if (doc.root != nullptr && !path.empty()) {
    collect(*doc.root, path, 0, found);
  }
  return found;
}

constexpr const char* kAsmV1 = "urn:schemas-microsoft-com:asm.v1";
// Windows reads trustInfo and application in either of these.
constexpr const char* kAsmV2OrV3 =
    "urn:schemas-microsoft-com:asm.v2|urn:schemas-microsoft-com:asm.v3";
constexpr const char* kCompatibility = "urn:schemas-microsoft-com:compatibility.v1";
constexpr const char* kWindowsSettings2005 =
    "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const char* kSvg = "http://www.w3.org/2000/svg";

class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = parseXml(readAll(resourcePath(QStringLiteral("vorla.manifest"))));
    ASSERT_TRUE(doc_.error.isEmpty()) << doc_.error.toStdString();
    ASSERT_NE(doc_.root, nullptr);
  }

  // The one element at `path`; fails the test when there are none or several.
  const XmlElement* single(const std::vector<Step>& path) const {
    const auto found = findAll(doc_, path);
    EXPECT_EQ(found.size(), 1U) << "elements at " << describe(path);
    return found.size() == 1 ? found.front() : nullptr;
  }

  static std::string describe(const std::vector<Step>& path) {
    std::string text;
    for (const auto& step : path) {
      text += '/';
      text += step.name;
    }
    return text;
  }

  XmlDocument doc_;
};

// ---------------------------------------------------------------------------
// XML files: well-formed, UTF-8, with the expected document element.

struct XmlFileCase {
  const char* file;
  const char* rootNs;
  const char* rootName;
};

void PrintTo(const XmlFileCase& c, std::ostream* out) { *out << c.file; }

class XmlFileTest : public ::testing::TestWithParam<XmlFileCase> {};

TEST_P(XmlFileTest, IsWellFormedUtf8WithTheRightDocumentElement) {
  const XmlFileCase& c = GetParam();
  const XmlDocument doc = parseXml(readAll(resourcePath(QString::fromLatin1(c.file))));
  ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
  ASSERT_NE(doc.root, nullptr);
  EXPECT_EQ(doc.encoding.toUpper(), QStringLiteral("UTF-8"));
  EXPECT_EQ(doc.root->ns, QLatin1String(c.rootNs));
  EXPECT_EQ(doc.root->name, QLatin1String(c.rootName));
}

INSTANTIATE_TEST_SUITE_P(Resources, XmlFileTest,
                         ::testing::Values(XmlFileCase{"vorla.manifest", kAsmV1, "assembly"},
                                           XmlFileCase{"icons/vorla.svg", kSvg, "svg"}));

// ---------------------------------------------------------------------------
// The application manifest.

TEST_F(ManifestTest, IdentifiesTheApplication) {
  EXPECT_EQ(doc_.root->attributes.value(QStringLiteral("manifestVersion")), QStringLiteral("1.0"));
  const XmlElement* identity = single({{kAsmV1, "assembly"}, {kAsmV1, "assemblyIdentity"}});
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->attributes.value(QStringLiteral("type")), QStringLiteral("win32"));
  EXPECT_EQ(identity->attributes.value(QStringLiteral("name")), QStringLiteral("vorla"));
  // Four numeric parts, as Windows requires.
  const QStringList parts =
      identity->attributes.value(QStringLiteral("version")).toString().split(QLatin1Char('.'));
  ASSERT_EQ(parts.size(), 4) << parts.join(QLatin1Char('.')).toStdString();
  for (const QString& part : parts) {
    bool ok = false;
    const uint value = part.toUInt(&ok);
    EXPECT_TRUE(ok && value <= 65535U) << part.toStdString();
  }
}

TEST_F(ManifestTest, RunsAsTheInvokingUser) {
  const XmlElement* level = single({{kAsmV1, "assembly"},
                                    {kAsmV2OrV3, "trustInfo"},
                                    {kAsmV2OrV3, "security"},
                                    {kAsmV2OrV3, "requestedPrivileges"},
                                    {kAsmV2OrV3, "requestedExecutionLevel"}});
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->attributes.value(QStringLiteral("level")), QStringLiteral("asInvoker"));
  EXPECT_EQ(level->attributes.value(QStringLiteral("uiAccess")), QStringLiteral("false"));
}

TEST_F(ManifestTest, DependsOnVersion6OfTheCommonControls) {
  std::vector<const XmlElement*> controls;
  for (const XmlElement* identity : findAll(doc_, {{kAsmV1, "assembly"},
                                                   {kAsmV1, "dependency"},
                                                   {kAsmV1, "dependentAssembly"},
                                                   {kAsmV1, "assemblyIdentity"}})) {
    if (identity->attributes.value(QStringLiteral("name")) ==
        QStringLiteral("Microsoft.Windows.Common-Controls")) {
      controls.push_back(identity);
    }
  }
  ASSERT_EQ(controls.size(), 1U);
  const std::vector<std::pair<const char*, const char*>> expected{
      {"type", "win32"},
      {"version", "6.0.0.0"},
      {"processorArchitecture", "*"},
      {"publicKeyToken", "6595b64144ccf1df"},
      {"language", "*"},
  };
  for (const auto& [attribute, value] : expected) {
    EXPECT_EQ(controls.front()->attributes.value(QLatin1String(attribute)).toString(),
              QLatin1String(value))
        << attribute;
  }
}

TEST_F(ManifestTest, IsNotDpiAware) {
  const std::vector<Step> settings{
      {kAsmV1, "assembly"}, {kAsmV2OrV3, "application"}, {kAsmV2OrV3, "windowsSettings"}};
  auto path = settings;
  path.push_back({kWindowsSettings2005, "dpiAware"});
  const XmlElement* dpiAware = single(path);
  ASSERT_NE(dpiAware, nullptr);
  EXPECT_EQ(dpiAware->text.toLower(), QStringLiteral("false"));
  // A dpiAwareness setting would take precedence over dpiAware on newer Windows.
  for (const XmlElement* element : findAll(doc_, settings)) {
    for (const auto& child : element->children) {
      EXPECT_NE(child->name, QStringLiteral("dpiAwareness"));
    }
  }
}

TEST_F(ManifestTest, ListsExactlyTheSupportedSystems) {
  QStringList ids;
  for (const XmlElement* os : findAll(doc_, {{kAsmV1, "assembly"},
                                             {kCompatibility, "compatibility"},
                                             {kCompatibility, "application"},
                                             {kCompatibility, "supportedOS"}})) {
    ids << os->attributes.value(QStringLiteral("Id")).toString().toLower();
  }
  QStringList expected{
      QStringLiteral("{e2011457-1546-43c5-a5fe-008deee3d3f0}"),  // Windows Vista
      QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),  // Windows 7
      QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),  // Windows 8
      QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),  // Windows 8.1
      QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),  // Windows 10
  };
  ids.sort();
  expected.sort();
  EXPECT_EQ(ids, expected);
}

// ---------------------------------------------------------------------------
// The resource script.

struct RcResource {
  QString id;
  QString type;
  QString file;
};

// Resource statements of the form `id TYPE "file"` in a resource script;
// comments and preprocessor lines are skipped.
std::vector<RcResource> parseRc(const QString& text) {
  QStringList tokens;
  qsizetype i = 0;
  const qsizetype n = text.size();
  bool lineStart = true;
  while (i < n) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n')) {
      lineStart = true;
      ++i;
    } else if (c.isSpace()) {
      ++i;
    } else if ((lineStart && c == QLatin1Char('#')) || text.mid(i, 2) == QStringLiteral("//")) {
      // A preprocessor line or a line comment: skip to the end of the line.
      while (i < n && text[i] != QLatin1Char('\n')) {
        ++i;
      }
    } else if (text.mid(i, 2) == QStringLiteral("/*")) {
      const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == QLatin1Char('"')) {
      lineStart = false;
      QString value;
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {  // "" inside a string
            value += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (text[i] == QLatin1Char('\\') && i + 1 < n && text[i + 1] == QLatin1Char('\\')) {
          value += QLatin1Char('/');
          i += 2;
          continue;
        }
        value += text[i];
        ++i;
      }
      tokens << QLatin1Char('"') + value;  // a leading quote marks a string
    } else {
      lineStart = false;
      const qsizetype start = i;
      while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('"')) {
        ++i;
      }
      tokens << text.mid(start, i - start);
    }
  }

  std::vector<RcResource> resources;
  for (qsizetype t = 0; t + 2 < tokens.size(); ++t) {
    if (!tokens[t].startsWith(QLatin1Char('"')) && !tokens[t + 1].startsWith(QLatin1Char('"')) &&
        tokens[t + 2].startsWith(QLatin1Char('"'))) {
      resources.push_back({tokens[t], tokens[t + 1], tokens[t + 2].mid(1)});
      t += 2;
    }
  }
  return resources;
}

struct RcCase {
  const char* what;
  QStringList types;  // spellings of the resource type
  QStringList ids;    // acceptable IDs
  const char* file;   // the file it must name, relative to resources/
};

void PrintTo(const RcCase& c, std::ostream* out) { *out << c.what; }

class RcTest : public ::testing::TestWithParam<RcCase> {};

TEST_P(RcTest, NamesAnExistingFile) {
  const RcCase& c = GetParam();
  const QString script = QString::fromUtf8(readAll(resourcePath(QStringLiteral("vorla.rc"))));
  std::vector<RcResource> matching;
  for (const RcResource& resource : parseRc(script)) {
    if (c.types.contains(resource.type)) {
      matching.push_back(resource);
    }
  }
  ASSERT_EQ(matching.size(), 1U) << "resources of type "
                                 << c.types.join(QLatin1Char('/')).toStdString();
  const RcResource& resource = matching.front();
  EXPECT_TRUE(c.ids.contains(resource.id)) << resource.id.toStdString();
  const QFileInfo named(resourcePath(resource.file));
  const QFileInfo wanted(resourcePath(QString::fromLatin1(c.file)));
  ASSERT_TRUE(named.isFile()) << resource.file.toStdString() << " does not exist";
  EXPECT_EQ(named.canonicalFilePath(), wanted.canonicalFilePath());
}

INSTANTIATE_TEST_SUITE_P(
    Resources, RcTest,
    ::testing::Values(RcCase{"icon",
                             {QStringLiteral("ICON")},
                             {QStringLiteral("1"), QStringLiteral("MAINICON")},
                             "icons/vorla.ico"},
                      RcCase{"manifest",
                             {QStringLiteral("24"), QStringLiteral("RT_MANIFEST")},
                             {QStringLiteral("1"),
                              QStringLiteral("CREATEPROCESS_MANIFEST_RESOURCE_ID")},
                             "vorla.manifest"}));

// ---------------------------------------------------------------------------
// The Windows icon file.

class LittleEndian {
 public:
  explicit LittleEndian(const QByteArray& data) : data_(data) {}

  bool has(qsizetype offset, qsizetype size) const {
    return offset >= 0 && size >= 0 && offset <= data_.size() - size;
  }
  std::uint32_t u8(qsizetype offset) const { return static_cast<std::uint8_t>(data_[offset]); }
  std::uint32_t u16(qsizetype offset) const { return u8(offset) | (u8(offset + 1) << 8U); }
  std::uint32_t u32(qsizetype offset) const { return u16(offset) | (u16(offset + 2) << 16U); }
  std::uint32_t u32be(qsizetype offset) const {
    return (u8(offset) << 24U) | (u8(offset + 1) << 16U) | (u8(offset + 2) << 8U) | u8(offset + 3);
  }

 private:
  const QByteArray& data_;
};

// Decodes one image of an icon: PNG, or a 32-bit BGRA device-independent
// bitmap (whose height counts the colour rows and the mask rows).
QImage decodeIconImage(const QByteArray& bytes, int width, int height) {
  static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.startsWith(kPngSignature)) {
    return QImage::fromData(bytes, "PNG");
  }
  const LittleEndian le(bytes);
  if (!le.has(0, 40)) {
    ADD_FAILURE() << "image data too short for a bitmap header";
    return {};
  }
  const std::uint32_t headerSize = le.u32(0);
  const auto bmpWidth = static_cast<std::int32_t>(le.u32(4));
  const auto bmpHeight = static_cast<std::int32_t>(le.u32(8));
  const std::uint32_t bitCount = le.u16(14);
  const std::uint32_t compression = le.u32(16);
  EXPECT_GE(headerSize, 40U);
  EXPECT_EQ(bmpWidth, width);
  EXPECT_EQ(bmpHeight, 2 * height) << "colour and mask rows";
  if (bitCount != 32 || compression != 0) {
    ADD_FAILURE() << "expected 32-bit uncompressed bitmaps, found " << bitCount << " bits, "
                  << "compression " << compression;
    return {};
  }
  const qsizetype rowBytes = qsizetype{width} * 4;
  if (!le.has(headerSize, rowBytes * height)) {
    ADD_FAILURE() << "bitmap pixels run past the image data";
    return {};
  }
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const qsizetype row = headerSize + (qsizetype{height} - 1 - y) * rowBytes;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const qsizetype p = row + qsizetype{x} * 4;
      image.setPixel(x, y,
                     qRgba(static_cast<int>(le.u8(p + 2)), static_cast<int>(le.u8(p + 1)),
                           static_cast<int>(le.u8(p)), static_cast<int>(le.u8(p + 3))));
    }
  }
  return image;
}

TEST(IcoFile, HoldsEverySizeWithTheSameArtworkAsThePngs) {
  const QByteArray data = readAll(resourcePath(QStringLiteral("icons/vorla.ico")));
  const LittleEndian le(data);
  ASSERT_TRUE(le.has(0, 6)) << "no icon directory header";
  EXPECT_EQ(le.u16(0), 0U) << "reserved";
  EXPECT_EQ(le.u16(2), 1U) << "type (1 = icon)";
  const std::uint32_t count = le.u16(4);
  ASSERT_EQ(count, kIconSizes.size());
  const qsizetype dataStart = 6 + qsizetype{16} * count;
  ASSERT_TRUE(le.has(0, dataStart)) << "icon directory runs past the file";

  std::vector<int> sizes;
  std::vector<std::pair<qsizetype, qsizetype>> ranges;
  for (std::uint32_t i = 0; i < count; ++i) {
    const qsizetype entry = 6 + qsizetype{16} * i;
    const int width = le.u8(entry) == 0 ? 256 : static_cast<int>(le.u8(entry));
    const int height = le.u8(entry + 1) == 0 ? 256 : static_cast<int>(le.u8(entry + 1));
    const auto bytes = static_cast<qsizetype>(le.u32(entry + 8));
    const auto offset = static_cast<qsizetype>(le.u32(entry + 12));
    SCOPED_TRACE(testing::Message() << "entry " << i << ": " << width << "x" << height);
    EXPECT_EQ(width, height);
    EXPECT_EQ(le.u8(entry + 3), 0U) << "reserved";
    EXPECT_LE(le.u16(entry + 4), 1U) << "planes";
    ASSERT_GE(offset, dataStart);
    ASSERT_TRUE(le.has(offset, bytes)) << "image data runs past the file";
    sizes.push_back(width);
    ranges.emplace_back(offset, offset + bytes);

    const QImage fromIco = decodeIconImage(data.mid(offset, bytes), width, height);
    ASSERT_FALSE(fromIco.isNull());
    EXPECT_EQ(fromIco.size(), QSize(width, height));
    const QImage png(resourcePath(QStringLiteral("icons/vorla-%1.png").arg(width)));
    ASSERT_FALSE(png.isNull()) << "no PNG of this size";
    EXPECT_TRUE(fromIco.convertToFormat(QImage::Format_ARGB32) ==
                png.convertToFormat(QImage::Format_ARGB32))
        << "pixels differ from vorla-" << width << ".png";
  }

  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, kIconSizes);
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i - 1].second, ranges[i].first) << "images overlap";
  }
}

// ---------------------------------------------------------------------------
// The PNG icons, as files and as compiled-in Qt resources.

class PngIconTest : public ::testing::TestWithParam<int> {};

TEST_P(PngIconTest, LoadsAtItsSizeWithBlackCellsOnALighterGround) {
  const int size = GetParam();
  const QImage image(resourcePath(QStringLiteral("icons/vorla-%1.png").arg(size)));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(size, size));

  int black = 0;
  int other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 255 && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0) {
        ++black;
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(black, 0);
  EXPECT_GT(other, 0);

  const QString resource = QStringLiteral(":/icons/vorla-%1.png").arg(size);
  const QImage compiledIn(resource);
  ASSERT_FALSE(compiledIn.isNull()) << resource.toStdString() << " is not a resource";
  EXPECT_TRUE(compiledIn == image) << resource.toStdString() << " differs from the file";
}

INSTANTIATE_TEST_SUITE_P(Resources, PngIconTest, ::testing::ValuesIn(kIconSizes));

// ---------------------------------------------------------------------------
// The desktop entry.

struct DesktopEntry {
  std::map<QString, QString> keys;  // of the [Desktop Entry] group
  QStringList problems;
};

DesktopEntry parseDesktopEntry(const QString& text) {
  DesktopEntry entry;
  QString group;
  bool sawGroup = false;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    const QString where = QStringLiteral("line %1: ").arg(n + 1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
      continue;
    }
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      group = line.mid(1, line.size() - 2);
      if (!sawGroup && group != QStringLiteral("Desktop Entry")) {
        entry.problems << where + QStringLiteral("the first group is not [Desktop Entry]");
      }
      sawGroup = true;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!sawGroup || equals <= 0) {
      entry.problems << where + QStringLiteral("not a key in a group: ") + line;
      continue;
    }
    if (group != QStringLiteral("Desktop Entry")) {
      continue;
    }
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (!entry.keys.emplace(key, value).second) {
      entry.problems << where + QStringLiteral("duplicate key ") + key;
    }
  }
  if (!sawGroup) {
    entry.problems << QStringLiteral("no [Desktop Entry] group");
  }
  return entry;
}

class DesktopEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    entry_ = parseDesktopEntry(
        QString::fromUtf8(readAll(resourcePath(QStringLiteral("vorla.desktop")))));
    ASSERT_TRUE(entry_.problems.isEmpty()) << entry_.problems.join(QLatin1Char('\n')).toStdString();
  }

  QString value(const QString& key) const {
    const auto it = entry_.keys.find(key);
    return it == entry_.keys.end() ? QString() : it->second;
  }

  DesktopEntry entry_;
};

TEST_F(DesktopEntryTest, HasTheRequiredKeys) {
  const std::vector<std::pair<const char*, const char*>> expected{
      {"Type", "Application"},
      {"Name", "vorla"},
      {"Exec", "vorla"},
      {"Icon", "vorla"},
  };
  for (const auto& [key, wanted] : expected) {
    EXPECT_EQ(value(QLatin1String(key)), QLatin1String(wanted)) << key;
  }
  const QString comment = value(QStringLiteral("Comment"));
  EXPECT_FALSE(comment.isEmpty());
  EXPECT_NE(comment, value(QStringLiteral("Name"))) << "the comment should say more than the name";
}

TEST_F(DesktopEntryTest, ListsItsCategories) {
  const QString categories = value(QStringLiteral("Categories"));
  EXPECT_TRUE(categories.endsWith(QLatin1Char(';'))) << categories.toStdString();
  const QStringList list = categories.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  EXPECT_TRUE(list.contains(QStringLiteral("Game"))) << categories.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("Simulation"))) << categories.toStdString();
}

TEST_F(DesktopEntryTest, IconNameMatchesTheInstalledIconFiles) {
  // The hicolor theme files are installed as <Icon>.png and <Icon>.svg, made
  // from icons/vorla-<size>.png and icons/vorla.svg.
  const QString icon = value(QStringLiteral("Icon"));
  ASSERT_FALSE(icon.isEmpty());
  EXPECT_TRUE(QFileInfo(resourcePath(QStringLiteral("icons/%1.svg").arg(icon))).isFile());
  for (const int size : kIconSizes) {
    EXPECT_TRUE(
        QFileInfo(resourcePath(QStringLiteral("icons/%1-%2.png").arg(icon).arg(size))).isFile())
        << size;
  }
}

}  // namespace
