// The settings theme: colours by theme, a stored colour kept until the
// theme changes, font sizes that default when not set.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Checks the shared settings panel config through its setters and getters: colours by theme and by
// hand, then the sizes and fonts of its texts. The tests work on the one object that sharedConfig
// returns, so a value set in one test would still be there in the next. That is why the fixture
// resets it both before and after each test.
class CameraSettingTheme : public ::testing::Test {
protected:
    void SetUp() override { config->reset(); }
    void TearDown() override { config->reset(); }
    std::shared_ptr<JarvoSmartCameraSettingPanelConfig> config { JarvoSmartCameraSettingPanelConfig::sharedConfig() };
};

// The null checks come first, so a missing colour fails the expectation instead of being
// dereferenced. Colours are compared by value, since two equal ones may be separate objects.
bool sameColour(const UIColorPtr& a, const UIColorPtr& b)
{
    return a && b && a->isEqual(*b);
}

} // namespace

TEST_F(CameraSettingTheme, ColoursFollowTheThemeAndAnyOtherValueIsDark)
{
    struct Case {
        std::uint64_t theme;
        std::uint32_t themeColor, contentColor, textColor, subTextColor;
    };
    // The rows run on one config with no reset between them, so each is also a switch from the row
    // before. The last one returns to theme 1 to show that the light colours come back after the
    // dark ones.
    for (const auto& c : std::vector<Case> { { 1, 0xFAFAFA, 0xFFFFFF, 0x000000, 0x999999 },
             { 0, 0x252630, 0x2B2E37, 0xFFFFFF, 0x9D9EA1 }, { 2, 0x252630, 0x2B2E37, 0xFFFFFF, 0x9D9EA1 },
             { 1, 0xFAFAFA, 0xFFFFFF, 0x000000, 0x999999 } }) {
        SCOPED_TRACE(c.theme);
        config->setTheme(c.theme);
        EXPECT_TRUE(sameColour(config->themeColor(), JV_HexColor(c.themeColor)));
        EXPECT_TRUE(sameColour(config->contentColor(), JV_HexColor(c.contentColor)));
        EXPECT_TRUE(sameColour(config->textColor(), JV_HexColor(c.textColor)));
        EXPECT_TRUE(sameColour(config->subTextColor(), JV_HexColor(c.subTextColor)));
    }
}

TEST_F(CameraSettingTheme, AColourSetByHandLastsUntilTheThemeChanges)
{
    config->setTheme(1);
    config->setTextColor(JV_HexColor(0x123456));
    // Setting 1 while it is already 1 is no change, so 0x123456 stays. The switch to 0 below is
    // what replaces it with that theme's 0xFFFFFF.
    config->setTheme(1);
    EXPECT_TRUE(sameColour(config->textColor(), JV_HexColor(0x123456)));
    config->setTheme(0);
    EXPECT_TRUE(sameColour(config->textColor(), JV_HexColor(0xFFFFFF)));
}

TEST_F(CameraSettingTheme, FontSizesDefaultWhenNotSet)
{
    EXPECT_EQ(config->naviTitleFontSize(), 17);
    EXPECT_EQ(config->naviItemFontSize(), 17);
    EXPECT_EQ(config->leftTextFontSize(), 16);
    EXPECT_EQ(config->rightTextFontSize(), 14);
    EXPECT_EQ(config->bottomTextFontSize(), 10);
    EXPECT_EQ(config->sectionHeaderFontSize(), 14);
    EXPECT_EQ(config->sectionFooterFontSize(), 14);
    // The item size was read above, and its first read fixes it. Without this reset it would still
    // be 17 when the title size becomes 20.
    config->reset();
    config->setNaviTitleFontSize(20);
    EXPECT_EQ(config->naviItemFontSize(), 20) << "the item size takes the title size at its first read";
    config->setNaviTitleFontSize(22);
    EXPECT_EQ(config->naviItemFontSize(), 20);
    config->setLeftTextFontSize(0);
    EXPECT_EQ(config->leftTextFontSize(), 16) << "0 means not set";
}

TEST_F(CameraSettingTheme, EachFontIsTheSystemFontOfItsSizeAtTheTimeOfTheCall)
{
    using Config = JarvoSmartCameraSettingPanelConfig;
    struct Case {
        const char* name;
        // Pointers to member functions let one loop drive every setter and font pair. They are
        // called through (*config).* because std::shared_ptr has no ->* operator.
        void (Config::*setSize)(std::int64_t);
        UIFontPtr (Config::*font)();
        double defaultSize;
    };
    for (const auto& c : std::vector<Case> { { "navi title", &Config::setNaviTitleFontSize, &Config::naviTitleFont, 17 },
             { "navi item", &Config::setNaviItemFontSize, &Config::naviItemFont, 17 },
             { "left", &Config::setLeftTextFontSize, &Config::leftTextFont, 16 },
             { "right", &Config::setRightTextFontSize, &Config::rightTextFont, 14 },
             { "bottom", &Config::setBottomTextFontSize, &Config::bottomTextFont, 10 },
             { "section header", &Config::setSectionHeaderFontSize, &Config::sectionHeaderFont, 14 },
             { "section footer", &Config::setSectionFooterFontSize, &Config::sectionFooterFont, 14 } }) {
        SCOPED_TRACE(c.name);
        // The row before left its size at 23. Without a reset the navi item row would take the
        // title's 23 at its first read instead of its default 17.
        config->reset();
        auto before = ((*config).*c.font)();
        ASSERT_TRUE(before);
        EXPECT_DOUBLE_EQ(before->pointSize(), c.defaultSize);
        EXPECT_EQ(before->fontName(), UIFont::systemFontOfSize(c.defaultSize)->fontName());
        ((*config).*c.setSize)(23);
        EXPECT_DOUBLE_EQ(((*config).*c.font)()->pointSize(), 23) << "a font made earlier does not pin the size";
        EXPECT_DOUBLE_EQ(before->pointSize(), c.defaultSize);
    }
}
