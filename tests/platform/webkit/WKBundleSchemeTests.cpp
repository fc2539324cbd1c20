// Which bundle addresses reach which files: everything outside the bundle
// folder is refused, however it is spelled.

#include <gtest/gtest.h>

#include "platform/webkit/WKBundleScheme.h"
#include "tests/support/TestSupport.h"

namespace {

// Puts a readable file one level above the bundle folder. Because that outer file really exists, a
// refused path such as ../secret.txt is refused for where it lies and not because nothing is
// there.
struct BundleFolder : ::testing::Test {
    testsupport::TempDir dir;
    std::filesystem::path root;
    void SetUp() override
    {
        root = dir / "app.bundle";
        testsupport::writeFile(root / "JXViews.bundle/check network.html", "<p>help</p>");
        testsupport::writeFile(root / "index.html", "<p>index</p>");
        testsupport::writeFile(dir / "secret.txt", "outside");
        // The link points at the folder that holds the bundle, so escape/secret.txt has no dot-dot
        // in it and still names a real file outside. A check on the spelling alone would let it
        // through; the link has to be followed first.
        std::filesystem::create_directory_symlink(dir.path(), root / "escape");
        std::filesystem::create_symlink(root / "index.html", root / "alias.html");
    }
};

TEST_F(BundleFolder, ResolvesOnlyFilesInsideTheFolder)
{
    struct Case {
        const char* path;
        bool served;
    };
    // Dot-dot is judged by where the path ends: JXViews.bundle/../index.html goes one down and one
    // up and lands in the bundle, while JXViews.bundle/../../secret.txt goes up once more and
    // leaves it.
    const Case cases[] = {
        { "index.html", true },
        { "JXViews.bundle/check network.html", true },
        { "alias.html", true },               // a link that stays inside
        { "JXViews.bundle/../index.html", true },
        { "../secret.txt", false },
        { "JXViews.bundle/../../secret.txt", false },
        { "escape/secret.txt", false },        // a link leading out
        { "missing.html", false },
        { "JXViews.bundle", false },           // a folder is no page
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WKBundleScheme::resolve(root, c.path).has_value(), c.served) << c.path;
    // This is the file the first row serves, so it is the absolute form that is refused here, not
    // the file.
    auto absolute = (root / "index.html").string();
    EXPECT_FALSE(WKBundleScheme::resolve(root, absolute)) << "an absolute path is not a bundle path";
}

TEST_F(BundleFolder, FilePathsBecomeBundlePathsOnlyInsideIt)
{
    EXPECT_EQ(WKBundleScheme::relativeInside(root, (root / "JXViews.bundle/check network.html").string()),
        std::optional<std::string>("JXViews.bundle/check network.html"));
    EXPECT_EQ(WKBundleScheme::relativeInside(root, "index.html"), std::optional<std::string>("index.html"));
    EXPECT_FALSE(WKBundleScheme::relativeInside(root, (dir / "secret.txt").string()));
    EXPECT_FALSE(WKBundleScheme::relativeInside(root, "/etc/passwd"));
    EXPECT_FALSE(WKBundleScheme::relativeInside(root, "../secret.txt"));
    EXPECT_FALSE(WKBundleScheme::relativeInside(root, "escape/secret.txt"));
}

TEST(WKBundleScheme, AddressesCarryTheEncodedPathAndGiveItBack)
{
    // The question mark has to become %3F, or the rest of the name would read as a query and be
    // cut off on the way back. The slash between folder and file stays as it is.
    auto url = WKBundleScheme::urlForPath("JXViews.bundle/check network?.html");
    EXPECT_EQ(url, "jvbundle://bundle/JXViews.bundle/check%20network%3F.html");
    EXPECT_EQ(WKBundleScheme::pathOfURL(url), std::optional<std::string>("JXViews.bundle/check network?.html"));

    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    // Scheme and host match in either case, and query and fragment are dropped. A missing or
    // malformed host, another scheme, a zero byte and a broken percent escape give no path.
    const Case cases[] = {
        { "jvbundle://bundle/a/b.html?x=1#top", "a/b.html" },
        { "JVBUNDLE://BUNDLE/a.html", "a.html" },
        { "jvbundle://bundle/..%2Fsecret", "../secret" },   // decoded; resolve() refuses it
        { "jvbundle://other/a.html", "a.html" },        // a panel's own host
        { "jvbundle://bad_host/a.html", std::nullopt },
        { "jvbundle:///a.html", std::nullopt },
        { "https://bundle/a.html", std::nullopt },
        { "jvbundle://bundle/a%00.html", std::nullopt },
        { "jvbundle://bundle/a%zz.html", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WKBundleScheme::pathOfURL(c.url), c.path) << c.url;
}

TEST(WKBundleScheme, EveryIdGetsAHostOfItsOwn)
{
    struct Case {
        const char* id;
        const char* host;
    };
    // An id that can serve as a host is used as it is; the others become x- and the hex of their
    // bytes: a_b is 61 5f 62. An id that already starts with x- is encoded too, or the id x-615f62
    // would share a host with a_b.
    const Case cases[] = {
        { "vdevo123", "vdevo123" },
        { "group-7", "group-7" },
        { "VDEVO123", "x-564445564f313233" },   // hosts ignore case: ids must not
        { "a_b", "x-615f62" },
        { "x-61", "x-782d3631" },               // an id cannot pose as another's encoding
        { "", "x-" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WKBundleScheme::hostFor(c.id), c.host) << c.id;
        auto url = WKBundleScheme::urlForPath("index.html", WKBundleScheme::hostFor(c.id));
        EXPECT_EQ(WKBundleScheme::hostOfURL(url), std::optional<std::string>(c.host)) << url;
        EXPECT_EQ(WKBundleScheme::pathOfURL(url), std::optional<std::string>("index.html")) << url;
    }
    EXPECT_EQ(WKBundleScheme::hostOfURL("https://bundle/a.html"), std::nullopt);
}

TEST(WKBundleScheme, ContentTypesByExtension)
{
    EXPECT_EQ(WKBundleScheme::mimeTypeForPath("a/INDEX.HTML"), "text/html");
    EXPECT_EQ(WKBundleScheme::mimeTypeForPath("x.js"), "text/javascript");
    EXPECT_EQ(WKBundleScheme::mimeTypeForPath("x.png"), "image/png");
    EXPECT_EQ(WKBundleScheme::mimeTypeForPath("x.unknown"), "application/octet-stream");
}

} // namespace
