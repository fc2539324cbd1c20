/*
 * Checks how brand colours are read from a property list and how the shared theme follows the main
 * bundle. Some tests parse a list held in memory; the others make a folder on disk the main bundle
 * and ask for the shared theme. Main bundle and shared theme belong to the whole process, so those
 * tests end by setting the first to null and dropping the second.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSBundle.h"
#include "tests/support/TestSupport.h"

namespace {

// Wraps `body` in the outer dictionary, so a test states only its keys and values. The text goes
// in unescaped and must be valid XML.
Bytes plist(const std::string& body)
{
    return bytesFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body
        + "</dict></plist>\n");
}

// A missing colour gives 0, which no value expected here equals, so it fails the comparison
// instead of dereferencing null.
std::uint32_t argbOf(const UIColorPtr& c) { return c ? c->argb() : 0; }

} // namespace

TEST(JVThemeTest, ReadsColoursAndDropsWhatIsNoColour)
{
    auto theme = JVTheme::themeWithPlistData(plist(
        "<key>primary_button_bg_color</key><string>#FF4800</string>"
        "<key>list_line_color</key><string>80E5E5E5</string>"
        "<key>app_bg_color</key><integer>16777215</integer>"
        "<key>list_bg_color</key><string></string>"
        "<key>notice_bg_color</key><string>#GG0000</string>"
        "<key>status_font_color</key><string>#FFFFFF</string>"
        "<key>unknown_color</key><string>#010203</string>"));
    ASSERT_TRUE(theme);
    // Six digits get full alpha in front, eight digits start with their alpha, here 0x80, and the
    // leading # may be left out.
    EXPECT_EQ(argbOf(theme->primary_button_bg_color()), 0xFFFF4800u);
    EXPECT_EQ(argbOf(theme->list_line_color()), 0x80E5E5E5u);
    // A number, an empty string and digits outside the hexadecimal range each give no colour,
    // without costing the valid entries in the same list.
    EXPECT_FALSE(theme->app_bg_color());
    EXPECT_FALSE(theme->list_bg_color());
    EXPECT_FALSE(theme->notice_bg_color());
    // Fixed whatever the file says: dark status text on white.
    EXPECT_EQ(argbOf(theme->status_font_color()), 0xFF333333u);
    EXPECT_EQ(argbOf(theme->status_bg_color()), 0xFFFFFFFFu);
    EXPECT_EQ(theme->preferredStatusBarStyle(), JVTheme::StatusBarStyle::Default);
    // The list above has no such key: this colour has a built-in value.
    EXPECT_EQ(argbOf(theme->disable_button_bg_color()), 0xFFC5C7CBu);
}

TEST(JVThemeTest, HomeGradientFallsBackToTheNavigationBarText)
{
    auto theme = JVTheme::themeWithPlistData(plist("<key>navbar_font_color</key><string>#FF0000</string>"));
    ASSERT_TRUE(theme);
    ASSERT_TRUE(theme->home_index_bg_start_color());
    // The gradient keeps the red of the navigation bar text and sets its own alpha, 0.75 at the
    // start and 0.9 at the end.
    EXPECT_DOUBLE_EQ(theme->home_index_bg_start_color()->red(), 1.0);
    EXPECT_DOUBLE_EQ(theme->home_index_bg_start_color()->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(theme->home_index_bg_end_color()->alpha(), 0.9);

    // Without navbar_font_color there is nothing to derive the gradient from, so both ends stay
    // null.
    auto without = JVTheme::themeWithPlistData(plist("<key>app_bg_color</key><string>#FFFFFF</string>"));
    EXPECT_FALSE(without->home_index_bg_start_color());
    EXPECT_FALSE(without->home_index_bg_end_color());
}

TEST(JVThemeTest, BadPlistGivesNoThemeAndNoAppearance)
{
    testsupport::TempDir dir;
    // The first text is no XML at all; the second is well formed but holds an array where the
    // colours need a dictionary.
    for (const char* content : { "not a plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>" }) {
        SCOPED_TRACE(content);
        // The length of the text tells the folders apart, Bad11.app for the first, so each pass
        // has a bundle path of its own.
        auto folder = dir.path() / (std::string("Bad") + std::to_string(std::strlen(content)) + ".app");
        testsupport::writeFile(folder / "Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
        testsupport::writeFile(folder / "customColor.plist", content);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        // Makes the next call read this bundle, so the result of an earlier pass or test cannot
        // answer for it.
        JVTheme::resetSharedTheme();
        EXPECT_FALSE(JVTheme::theme());
        EXPECT_FALSE(JVTheme::appearance());
    }
    NSBundle::setMainBundle(nullptr);
    JVTheme::resetSharedTheme();
}

TEST(JVThemeTest, DefaultBrandThemeAndAppearance)
{
    // Reads the bundle in the source tree, so this test also fails when the brand's own list loses
    // one of the colours checked below.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    JVTheme::resetSharedTheme();
    auto theme = JVTheme::theme();
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->primary_button_bg_color());
    EXPECT_TRUE(theme->tab_selected_color());
    auto appearance = JVTheme::appearance();
    ASSERT_TRUE(appearance);
    EXPECT_EQ(argbOf(appearance->tabItemNormalTitleColor), 0xFF495054u);
    EXPECT_TRUE(UIColorEqual(appearance->tabItemSelectedTitleColor, theme->tab_selected_color()));
    EXPECT_TRUE(UIColorEqual(appearance->webViewBackgroundColor, theme->app_bg_color()));
    NSBundle::setMainBundle(nullptr);
    JVTheme::resetSharedTheme();
}

// A theme read under one main bundle is not kept when another takes its place.
TEST(JVThemeTest, AnotherMainBundleBringsItsOwnColours)
{
    testsupport::TempDir dir;
    // This bundle gets an Info.plist but no customColor.plist.
    auto plain = dir.path() / "Plain.app";
    testsupport::writeFile(plain / "Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    JVTheme::resetSharedTheme();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    auto branded = JVTheme::theme();
    ASSERT_TRUE(branded);
    // Compares pointers: the second call must return the same object, not an equal one.
    EXPECT_EQ(JVTheme::theme(), branded) << "read once per bundle";
    NSBundle::setMainBundle(NSBundle::bundleWithPath(plain.string()));
    EXPECT_FALSE(JVTheme::theme()) << "a bundle without brand colours has none";
    // Going back has to read again, so the missing theme of the plain bundle is not kept either.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    EXPECT_TRUE(JVTheme::theme());
    NSBundle::setMainBundle(nullptr);
    JVTheme::resetSharedTheme();
}
