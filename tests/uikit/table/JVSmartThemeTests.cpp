// The business palette and the default section header it colours.
#include <gtest/gtest.h>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableSectionDefaultView.h"
#include "uikit/theme/JVSmartTheme.h"

TEST(JVSmartTheme, SnapshotOfTheThemeAndFixedColours)
{
    // The status background is given as black, yet the status colour is expected to be white: that
    // key does not drive it.
    JVSmartTheme theme(Value::dict({ { "primary_button_bg_color", "#1F7BFF" }, { "status_bg_color", "#000000" },
        { "secondary_button_font_color", "" } }));
    EXPECT_EQ(jv_RGBHexString(*theme.statusColor()), "#ffffff");
    // The string form puts alpha first and uses lower case, so "#1F7BFF" reads back as
    // "#ff1f7bff".
    EXPECT_EQ(theme.buttonNormalColorStr(), "#ff1f7bff");
    EXPECT_EQ(theme.buttonEnableColorStr(), "#ffd8d8d8");
    // With no highlight colour given, the accessor returns null, so callers must check it before
    // dereferencing.
    EXPECT_EQ(theme.buttonHighlightColor(), nullptr);
    EXPECT_EQ(theme.buttonHighlightColorStr(), "");
    EXPECT_EQ(theme.secondaryButtonFontColorStr(), "");
    EXPECT_EQ(jv_RGBHexString(*theme.listBgColor()), "#f8f8f8");
    EXPECT_EQ(JVSmartTheme::sharedInstance(), JVSmartTheme::sharedInstance());
}

TEST(JVTableSectionViews, LongHeaderTitleStopsBeforeTheRightEdge)
{
    auto section = JVTableViewSectionItem::sectionWithName("s");
    // 200 wide letters cannot fit in 375 points, which forces the cap: the label starts at 16 and
    // must end by 359.
    section->setHeaderTitle(std::string(200, 'W'));
    section->setFooterTitle("short");
    auto header = std::make_shared<JVTableSectionDefaultView>();
    header->setFrame(CGRectMake(0, 0, 375, 40));
    header->setSectionItem(section);
    header->willAppear();
    header->layoutIfNeeded();
    const CGRect label = header->textLabel()->frame();
    EXPECT_DOUBLE_EQ(label.origin.x, 16);
    EXPECT_LE(label.maxX(), 375 - 16 + 1e-9);
    // Header text hangs 8 points above the bottom edge, at 32; footer text starts 8 below the top.
    EXPECT_DOUBLE_EQ(label.maxY(), 40 - 8);
    auto footer = std::make_shared<JVTableSectionFooterView>();
    footer->setFrame(CGRectMake(0, 0, 375, 40));
    footer->setSectionItem(section);
    footer->willAppear();
    footer->layoutIfNeeded();
    EXPECT_EQ(footer->textLabel()->text(), "short");
    EXPECT_DOUBLE_EQ(footer->textLabel()->frame().origin.y, 8);
    // A short title does not fill the 343 points between the margins.
    EXPECT_LT(footer->textLabel()->frame().size.width, 375 - 32);
}
