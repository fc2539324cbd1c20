// JVIconfontService: glyph lookups, the version check, the download and its
// checks (size, MD5 with letter case, FreeType), the replacement of the
// file, and a downloaded glyph that draws unlike the one before it and
// unlike the fallback font.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/crypto/MessageDigest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/FontRegistry.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudIconfontCalls.h"
#include "uikit/iconfont/JVIconfontService.h"

namespace {

using FontOutcome = JVIconfontService::Outcome;

Bytes readBytes(const std::filesystem::path& path)
{
    auto text = testsupport::readFile(path);
    return Bytes(text.begin(), text.end());
}

long differingPixels(const UIImage& a, const UIImage& b)
{
    long n = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            n += a.pixelAt(x, y) != b.pixelAt(x, y);
    return n;
}

UIImagePtr drawGlyph(const std::string& text, UIFontPtr font)
{
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 40, 40));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFont(std::move(font));
    label->setText(text);
    return ViewRenderer::snapshot(*label, 1);
}

class IconfontTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        std::error_code ec;
        std::filesystem::remove_all(JVIconfontService::iconfontDir(), ec);
        JVSLKVOperator::removeValueForKeys({ JVIconfontService::kVersionKey, JVIconfontService::kNameMapKey });
        service = std::make_shared<JVIconfontService>();
    }
    void TearDown() override
    {
        FontRegistry::shared().unregisterAppFamily("iconfont");
        JVSLKVOperator::removeValueForKeys({ JVIconfontService::kVersionKey, JVIconfontService::kNameMapKey });
        NSBundle::setMainBundle(nullptr);
        ApiCloudFixture::TearDown();
    }
    FontOutcome update()
    {
        std::optional<FontOutcome> outcome;
        service->updateIconfont([&](FontOutcome o, const std::optional<NSError>&) { outcome = o; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome.has_value(); }));
        NSRunLoop::runUntilIdle();
        return outcome.value_or(FontOutcome::Failed);
    }
    std::size_t downloads(const std::string& version) { return cloud->receivedCount(CloudIconfontCalls::filePath(version)); }
    void storeVersion(const std::string& v) { JVSLKVOperator::setStringValue_forKey(v, JVIconfontService::kVersionKey); }
    std::string storedVersion() { return JVSLKVOperator::stringValueForKey(JVIconfontService::kVersionKey).stringValue(); }

    std::shared_ptr<JVIconfontService> service;
    const std::filesystem::path fixtures = testsupport::sourceDir() / "tests/uikit/iconfont/fixtures";
};

} // namespace

TEST_F(IconfontTest, GlyphLookupTable)
{
    struct Case {
        const char* entry;
        std::optional<std::string> glyph;
    } cases[] = {
        { "e6a3", "\xEE\x9A\xA3" }, { "0xe6a3", "\xEE\x9A\xA3" }, { "E6A3", "\xEE\x9A\xA3" },
        { "1e600", "\xEE\x98\x80" }, // above FFFF: its low 16 bits
        { "e6zz", "\xC3\xA6" },      // digits up to the first non-hex character: U+00E6
        { "d800", std::nullopt },    // a lone surrogate draws nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVIconfontService::glyphForHex(c.entry), c.glyph) << c.entry;

    // The bundle's map until one is stored; an empty stored map falls back.
    EXPECT_EQ(JVIconfontService::iconForKey("icon-dp_power"), "\xEE\x98\x80");
    EXPECT_FALSE(JVIconfontService::iconForKey("no-such-icon").has_value());
    JVSLKVOperator::setStringValue_forKey(R"({"a":"e6a3","empty":""})", JVIconfontService::kNameMapKey);
    EXPECT_EQ(JVIconfontService::iconForKey("a"), "\xEE\x9A\xA3");
    EXPECT_FALSE(JVIconfontService::iconForKey("empty").has_value());
    EXPECT_FALSE(JVIconfontService::iconForKey("icon-dp_power").has_value());
    JVSLKVOperator::setStringValue_forKey("{not json", JVIconfontService::kNameMapKey);
    EXPECT_FALSE(JVIconfontService::iconForKey("a").has_value());
}

TEST_F(IconfontTest, VersionsDecideTheDownload)
{
    // Nothing stored: the cloud's version 1 is fetched and installed.
    EXPECT_EQ(update(), FontOutcome::Installed);
    EXPECT_EQ(downloads("1"), 1u);
    EXPECT_EQ(storedVersion(), "1");
    EXPECT_TRUE(std::filesystem::exists(service->ttfFilePath()));
    EXPECT_TRUE(FontRegistry::shared().hasFamily("iconfont"));
    // Same version and the file is there: nothing more.
    EXPECT_EQ(update(), FontOutcome::UpToDate);
    EXPECT_EQ(downloads("1"), 1u);
    // Same version, file gone: fetched again.
    std::filesystem::remove(service->ttfFilePath());
    EXPECT_EQ(update(), FontOutcome::Installed);
    EXPECT_EQ(downloads("1"), 2u);
    // Versions compare as text: stored "10", cloud "2" -> download.
    storeVersion("10");
    CloudIconfontCalls::publish(*cloud, "2", readBytes(fixtures / "iconfont-v2.ttf"), testsupport::readFile(fixtures / "iconname-v2.json"));
    EXPECT_EQ(update(), FontOutcome::Installed);
    EXPECT_EQ(storedVersion(), "2");
}

TEST_F(IconfontTest, BadDownloadsChangeNothing)
{
    ASSERT_EQ(update(), FontOutcome::Installed);
    const std::string before = testsupport::readFile(service->ttfFilePath());
    const Bytes v2 = readBytes(fixtures / "iconfont-v2.ttf");
    std::string md5 = hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, v2));
    std::string upper = md5;
    for (auto& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const Bytes junk(2000, 0x42);
    struct Case {
        const char* what;
        Bytes file;
        std::optional<std::string> md5;
        std::uint64_t cap;
    } cases[] = {
        { "MD5 of another file", v2, std::string(32, '0'), 1 << 20 },
        { "MD5 in upper case", v2, upper, 1 << 20 },
        { "not a font", junk, std::nullopt, 1 << 20 },
        { "larger than the cap", v2, std::nullopt, 1000 },
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string version = "bad" + std::to_string(++n);
        service->setMaximumFontSize(c.cap);
        CloudIconfontCalls::publish(*cloud, version, c.file, R"({"x":"e600"})", c.md5);
        EXPECT_EQ(update(), FontOutcome::Failed) << c.what;
        EXPECT_EQ(downloads(version), 1u) << c.what;
        EXPECT_EQ(storedVersion(), "1") << c.what;
        EXPECT_EQ(testsupport::readFile(service->ttfFilePath()), before) << c.what;
        EXPECT_FALSE(JVIconfontService::iconForKey("x").has_value()) << c.what;
    }
}

TEST_F(IconfontTest, DownloadedGlyphDrawsUnlikeBeforeAndUnlikeTheFallback)
{
    // Without the icon font the private code point draws in the fallback.
    FontRegistry::shared().unregisterAppFamily("iconfont");
    const std::string power = *JVIconfontService::iconForKey("icon-dp_power");
    EXPECT_EQ(UIFont::fontWithName("iconfont", 30), nullptr);
    auto fallback = drawGlyph(power, UIFont::systemFontOfSize(30));
    ASSERT_TRUE(JVIconfontService::setIconfontWithPath(service->ttfFilePath())); // missing: the bundle's font
    auto font = UIFont::fontWithName("iconfont", 30);
    ASSERT_TRUE(font);
    auto bundled = drawGlyph(power, font);

    CloudIconfontCalls::publish(*cloud, "2", readBytes(fixtures / "iconfont-v2.ttf"), testsupport::readFile(fixtures / "iconname-v2.json"));
    ASSERT_EQ(update(), FontOutcome::Installed);
    auto downloaded = drawGlyph(*JVIconfontService::iconForKey("icon-dp_power"), UIFont::fontWithName("iconfont", 30));
    EXPECT_GT(differingPixels(*bundled, *fallback), 20);
    EXPECT_GT(differingPixels(*downloaded, *bundled), 20);
    EXPECT_GT(differingPixels(*downloaded, *fallback), 20);
}
