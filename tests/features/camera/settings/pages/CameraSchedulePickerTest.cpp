// The schedule page in the settings theme: its two time wheels clear on
// the sheet, their digits in the theme's ink (white on the dark sheet), so
// they never show as white blocks with dark digits; its Save item in the
// theme's ink and the bar item font.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/pages/JarvoSmartAlarmTimeSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraTimePeriodPicker.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// The label of the wheel that shows a title, searched inside one wheel only.
std::shared_ptr<UILabel> scheduleWheelLabel(const std::shared_ptr<UIView>& view, const std::string& text)
{
    // The view itself is tried before its children, depth first, and the first label with exactly
    // this text wins. Null means that no label in the tree shows it.
    if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text)
        return label;
    for (const auto& child : view->subviews())
        if (auto found = scheduleWheelLabel(child, text))
            return found;
    return nullptr;
}

// Screen, locale and panel settings are shared by the whole process, so they are set to known
// values before a test and put back after it; a theme left behind would colour the next test's
// views.
class CameraSchedulePicker : public testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // A fixed locale keeps the wheels' titles from depending on the machine that runs the
        // test.
        NSLocale::setCurrentLocaleIdentifier(std::string("en_GB"));
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first, so that its views are let go before the settings they were built
        // with are reset.
        window.reset();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        UIScreen::mainScreen()->reset();
    }
    std::shared_ptr<UIWindow> window;
};

} // namespace

// Reads the colour from the label that really shows the selected row, in both wheels and under
// both themes: theme 0 must give white digits, theme 1 black ones.
TEST_F(CameraSchedulePicker, TheWheelsDigitsTakeTheThemesInkOnAClearWheel)
{
    struct Case {
        std::uint64_t theme;
        UIColorPtr ink;
    };
    for (const auto& c : { Case { 0, UIColor::whiteColor() }, Case { 1, UIColor::blackColor() } }) {
        SCOPED_TRACE(c.theme);
        // Set before the picker is built, so that the picker is made under the theme being tested.
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->setTheme(c.theme);
        auto picker = JarvoSmartCameraTimePeriodPicker::make(
            CGRect::make(0, 100, 375, JarvoSmartCameraTimePeriodPicker::kHeight));
        window->addSubview(picker);
        window->layoutIfNeeded();
        picker->setBeginTime_endTime("08:30", "18:00");
        // A second layout is needed because the times were set after the first one: the wheels
        // have turned, and the rows now selected need their views.
        window->layoutIfNeeded();
        for (const auto& wheels : { picker->leftPicker(), picker->rightPicker() }) {
            ASSERT_TRUE(wheels);
            auto inner = wheels->pickerView();
            ASSERT_TRUE(inner->backgroundColor());
            EXPECT_TRUE(inner->backgroundColor()->isEqual(*UIColor::clearColor())) << "no white block behind the digits";
            long row = inner->selectedRowInComponent(0);
            // The expected title is asked of the wheel's own delegate, so the test does not depend
            // on how an hour is written.
            auto title = inner->delegate()->pickerView_titleForRow_forComponent(*inner, row, 0);
            ASSERT_TRUE(title);
            ASSERT_TRUE(inner->viewForRow_forComponent(row, 0));
            auto label = scheduleWheelLabel(inner, *title);
            ASSERT_TRUE(label) << *title;
            // Taken from the attributed text and not from the label's general text colour, so a
            // default that happens to match cannot pass for a colour set on the title.
            auto colour = label->attributedText().attributesAtIndex(0).foregroundColor;
            ASSERT_TRUE(colour) << "the title's own colour";
            EXPECT_TRUE(colour->isEqual(*c.ink));
        }
        // Taken out of the window so that the next theme starts with a new picker and no old one
        // beneath it.
        picker->removeFromSuperview();
    }
}

// The page is built once for each theme, and the item's tint is compared with the text colour the
// settings give at that moment.
TEST_F(CameraSchedulePicker, TheSaveItemWearsTheThemesInkAndTheBarItemFont)
{
    for (std::uint64_t theme : { 0u, 1u }) {
        SCOPED_TRACE(theme);
        auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
        config->setTheme(theme);
        auto page = std::make_shared<JarvoSmartAlarmTimeSettingViewController>();
        page->setDevId("no-such-camera");
        // The page has to be in the window and laid out before its bar items are read, since they
        // may not exist until its view has loaded.
        window->setRootViewController(page);
        window->layoutIfNeeded();
        auto items = jv_topBarRightItems(*page);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->normalTitle(), jv_localized("save"));
        ASSERT_TRUE(items[0]->normalTintColor()) << "not the app's bar tint";
        EXPECT_TRUE(items[0]->normalTintColor()->isEqual(*config->textColor()));
        ASSERT_TRUE(items[0]->titleFont());
        EXPECT_EQ(items[0]->titleFont()->pointSize(), double(config->naviItemFontSize()));
        // Lets the page go before the theme changes, so that the next pass has a page of its own.
        window->setRootViewController(nullptr);
    }
}
