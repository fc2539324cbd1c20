// The pairing steps' buttons and marks as a brand's theme paints them:
// the Wi-Fi steps' Next in the brand's colours, a disabled Next in grey,
// the detail guide's box with its wide touch area and its outlined
// badges; and the steps' lines when they go.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/pairing/flow/JVAActivatorSearchDeviceView.h"
#include "features/pairing/flow/JVAActivatorSimplePrepareView.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/flow/JVPairingCodeStepView.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingQRStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/UIViewJVFrame.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// These two repeat the colours written to the brand's plist in SetUp, so both places must change
// together.
constexpr std::uint32_t kBrandButton = 0xFF4800;
constexpr std::uint32_t kBrandButtonText = 0x101010;

// Depth first, testing the view before its children, so the first match in subview order wins.
// Null comes back for a null view or no match, and it passes through the callers' casts to their
// assertions.
std::shared_ptr<UIView> findIn(const std::shared_ptr<UIView>& view, const std::string& identifier)
{
    if (!view)
        return nullptr;
    if (view->accessibilityIdentifier() == identifier)
        return view;
    for (const auto& sub : view->subviews())
        if (auto found = findIn(sub, identifier))
            return found;
    return nullptr;
}

// One corner pixel is enough for a picture of a single colour. The mask drops the top byte, which
// holds the alpha. A missing picture gives a value wider than 24 bits, so it can never equal a
// real colour.
std::uint32_t rgbOf(const UIImagePtr& image) { return image ? image->pixelAt(0, 0) & 0xFFFFFF : 0xDEADBEEF; }

std::uint32_t rgbOf(const UIColorPtr& colour)
{
    if (!colour)
        return 0xDEADBEEF;
    // Adding 0.5 rounds to the nearest step. A channel of 72 / 255 might come back as 71.999 and
    // would be cut to 71 without it. With 255, 72 and 0 the result is 0xFF4800.
    auto channel = [](double c) { return std::uint32_t(c * 255 + 0.5); };
    return channel(colour->red()) << 16 | channel(colour->green()) << 8 | channel(colour->blue());
}

class PairingStepLooks : public ::testing::Test {
protected:
    // Everything shared by the process is prepared before the window exists, so steps made in a
    // test meet the brand's colours and the manual clock from the start.
    void SetUp() override
    {
        clock = ManualClock::install();
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        // A brand whose buttons are orange with dark words.
        testsupport::writeFile(brand.path() / "customColor.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>primary_button_bg_color</key><string>#FF4800</string>"
            "<key>primary_button_font_color</key><string>#101010</string></dict></plist>");
        // The plist is written before the bundle becomes the main one, and the theme is reset
        // after that. A theme loaded any earlier could keep colours that are not the brand's.
        NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
        JVTheme::resetSharedTheme();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes first and the run loop is then emptied, so work queued by dying views
        // still finds the clock, the resources and the brand's bundle in place.
        window.reset();
        NSRunLoop::runUntilIdle();
        NSBundle::setMainBundle(nullptr);
        // Reset once more after the bundle is taken away, or the orange brand would leak into the
        // next test.
        JVTheme::resetSharedTheme();
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        UIScreen::mainScreen()->reset();
        resources.reset();
        clock.reset();
    }

    std::shared_ptr<ManualClock> clock;
    // Optional so that it can be created after the clock and released at a chosen point of
    // TearDown, instead of living exactly as long as the fixture.
    std::optional<testsupport::ScopedAppResources> resources;
    // A member, so the folder exists before SetUp writes into it and outlasts TearDown, which
    // stops using it as the main bundle.
    testsupport::TempDir brand;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(PairingStepLooks, TheWifiStepsConfirmWearsTheBrandsColours)
{
    auto step = JVAActivatorWiFiPasswordView::make();
    step->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(step);
    // Work that the step queued while it was made or added is finished before its looks are read.
    NSRunLoop::runUntilIdle();
    auto next = std::dynamic_pointer_cast<UIButton>(findIn(step, "add_device_confirm"));
    ASSERT_TRUE(next);
    // This step paints its button with a plain background colour. The new Wi-Fi step below uses
    // one picture per state, which is why its test reads pictures.
    EXPECT_EQ(rgbOf(next->backgroundColor()), kBrandButton);
    EXPECT_EQ(rgbOf(next->titleColorForState(UIControlStateNormal)), kBrandButtonText);
    auto password = std::dynamic_pointer_cast<UITextField>(findIn(step, "input_wifi_password"));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->keyboardType(), UIKeyboardType::ASCIICapable);
    EXPECT_EQ(password->returnKeyType(), UIReturnKeyType::Done);
}

TEST_F(PairingStepLooks, TheNewWifiStepsNextIsGreyWhileOff)
{
    auto step = JVAActivatorNewWiFiPdView::make();
    step->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(step);
    NSRunLoop::runUntilIdle();
    auto next = std::dynamic_pointer_cast<UIButton>(findIn(step, "add_device_confirm"));
    ASSERT_TRUE(next);
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateNormal)), kBrandButton);
    // The grey does not come from the brand's plist, which sets only the button's background and
    // its text colour.
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateDisabled)), 0xDDDDDDu);
    EXPECT_EQ(rgbOf(next->titleColorForState(UIControlStateNormal)), kBrandButtonText);
    EXPECT_TRUE(next->clipsToBounds());
    auto font = next->titleLabel()->font();
    EXPECT_TRUE(font->isBold()) << "semibold";
    EXPECT_EQ(font->pointSize(), 16);
    // An empty name turns the button off. The state is then checked twice: through the step's own
    // answer and through the picture the button really shows.
    step->setSsid("");
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(step->nextEnabled()) << "off without a network name";
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), 0xDDDDDDu) << "and it shows it";
    // Name and password are both filled in before the button is expected to come on, so this does
    // not show what a name alone would do.
    step->setSsid("Home");
    step->setPassword("secret");
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(step->nextEnabled());
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), kBrandButton);
}

TEST_F(PairingStepLooks, TheDetailGuidesNextIsGreyUntilTickedAndItsBoxTakesTouchesAround)
{
    // Two pages are the smallest guide in which the first page and the last one differ.
    JVActivatorPrepareModel model;
    model.btnTitle = "The light blinks quickly";
    for (int i = 0; i < 2; ++i)
        model.leadList.push_back({ "Page " + std::to_string(i + 1), "Activator.bundle/jv_activator_search_search", "" });
    auto view = JVAActivatorDetailPrepareView::make();
    view->setFrame(window->bounds());
    view->setPrepareModel(model);
    window->addSubview(view);
    view->layoutIfNeeded();
    auto next = std::dynamic_pointer_cast<UIButton>(findIn(view, "activator_detail_next"));
    auto back = std::dynamic_pointer_cast<UIButton>(findIn(view, "activator_detail_back"));
    ASSERT_TRUE(next && back);
    // The brand is in force here too, yet this button's normal picture has a colour of its own and
    // not the brand's 0xFF4800.
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateNormal)), 0xFF5A28u);
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateDisabled)), 0xDDDDDDu);
    for (const auto& button : { next, back }) {
        EXPECT_TRUE(button->titleLabel()->font()->isBold()) << button->accessibilityIdentifier() << ": semibold";
        EXPECT_EQ(button->titleLabel()->font()->pointSize(), 16);
    }
    ASSERT_TRUE(back->layer()->borderColor());
    EXPECT_NEAR(back->layer()->borderColor()->alpha(), 0.1, 1e-6);

    // Pages count from 0, so 1 is the last of the two.
    view->updateBtnStatusAndScrollViewPage(1);
    EXPECT_FALSE(next->isEnabled()) << "the last page waits for the tick";
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), 0xDDDDDDu) << "and looks off";
    auto box = findIn(view, "activator_detail_sure");
    ASSERT_TRUE(box);
    // The margins are uneven: 40 at each side, 20 above and only 10 below.
    UIEdgeInsets around = jv_hitExtend(*box);
    EXPECT_EQ(around.top, 20);
    EXPECT_EQ(around.left, 40);
    EXPECT_EQ(around.bottom, 10);
    EXPECT_EQ(around.right, 40);
    // The point is in the box's own coordinates. An x of -35 is outside its bounds but within the
    // 40 allowed at the left, and the middle height keeps the other margins out of the check.
    EXPECT_TRUE(jv_pointInside(*box, CGPoint { -35, box->bounds().size.height / 2 })) << "35 points left of the box";

    // Badge identifiers end in the index from 0, one for each page of the guide.
    for (int i = 0; i < 2; ++i) {
        auto badge = findIn(view, "activator_detail_badge" + std::to_string(i));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->layer()->borderWidth(), 0.5);
        ASSERT_TRUE(badge->layer()->borderColor());
        EXPECT_NEAR(badge->layer()->borderColor()->alpha(), 0.4, 1e-6);
    }
}

// However many devices a run adds, Done stays on the card's foot and the
// list scrolls to the last of them.
TEST_F(PairingStepLooks, TheResultCardKeepsDoneInReachAndScrollsToItsLastDevice)
{
    auto view = JVAActivatorAddDeviceResultView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(view);
    // The devices are added before the callbacks are set, so the rows must use whichever callback
    // is current when a tap arrives.
    for (int i = 0; i < 8; ++i) {
        JVAddDeviceResultModel result;
        result.devId = "dev" + std::to_string(i);
        result.name = "Lamp " + std::to_string(i);
        result.itemModes = { { "Study", 1 }, { "Hall", 2 } };
        view->addResult(result);
    }
    NSRunLoop::runUntilIdle();
    int dones = 0;
    std::vector<std::string> renamed;
    view->setOnDone([&] { ++dones; });
    view->setOnRename([&](const std::string& devId) { renamed.push_back(devId); });
    auto card = view->contentView();
    ASSERT_TRUE(card);
    // The card leaves 15 at each side, 375 - 2 * 15 = 345. In height it leaves 4 above and 603 - 4
    // - 563 = 36 below.
    EXPECT_EQ(card->frame(), CGRect::make(15, 4, 345, 563));
    ASSERT_TRUE(card->layer()->shadowColor());
    EXPECT_EQ(card->layer()->shadowRadius(), 20);
    // rgbOf ignores alpha, so a clear black reads as 0 here and the alpha needs the check of its
    // own below.
    EXPECT_EQ(rgbOf(view->backgroundColor()), 0u);
    EXPECT_EQ(view->backgroundColor()->alpha(), 0) << "clear around the card";

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("succeed_confirm"));
    EXPECT_EQ(dones, 1) << "Done is in reach with eight devices";
    // The user drags the list up until the last device shows.
    auto lastInReach = [&] {
        // Finding the row in the view tree is not enough, as it may be there but scrolled out of
        // sight. It counts as in reach only when the driver can give a point to tap.
        auto rename = findIn(view, "activator_result_rename_dev7");
        return rename && UITestDriver::tapPointOfView(*rename).has_value();
    };
    EXPECT_FALSE(lastInReach()) << "eight devices do not fit at once";
    // At most eight drags of 300 points each, so a list that does not scroll fails the tap below
    // instead of looping for ever.
    for (int i = 0; i < 8 && !lastInReach(); ++i) {
        ASSERT_TRUE(UITestDriver::drag(CGPoint { 187, 450 }, CGPoint { 187, 150 }));
        // Two seconds on the manual clock let the scrolling come to rest before the row is looked
        // for again.
        clock->advance(2);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("activator_result_rename_dev7"));
    // Exactly one entry, so the drags themselves must not have set off a rename on any row they
    // touched.
    EXPECT_EQ(renamed, std::vector<std::string> { "dev7" });
}

// The simple prepare step sets the product's instruction as the pairing
// pages do: lines trimmed, empty ones dropped.
TEST_F(PairingStepLooks, TheSimplePrepareStepTidiesTheProductsInstruction)
{
    // The step is never put in a window: setting the model alone has to fill the label.
    auto view = JVAActivatorSimplePrepareView::make();
    JVActivatorPrepareModel model;
    // Splitting at the line breaks gives four pieces: the first sentence, an empty line, the
    // second sentence and an empty end. Two survive, joined by a single break.
    model.detailText = "  Plug the lamp in  \n\n   Wait for the blink \n";
    view->setPrepareModel(model);
    EXPECT_EQ(view->introduceLabel()->visibleText(), "Plug the lamp in\nWait for the blink");
    EXPECT_EQ(view->introduceLabel()->attributedText().string(), "Plug the lamp in\nWait for the blink");
}

// The device-code step is a card: the title and the scan picture at its
// top, the field, its line and the add button at its foot.
TEST_F(PairingStepLooks, TheCodeStepSitsOnACardWithItsFieldAboveTheAddButton)
{
    auto view = JVAActivatorQRScanView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(view);
    view->layoutIfNeeded();
    // The button, the field and the card need not share a parent, so their frames are compared
    // only after conversion to window coordinates, which is what a null target view means.
    auto inWindow = [](const std::shared_ptr<UIView>& v) { return v->convertRect_toView(v->bounds(), nullptr); };
    auto card = view->contentView();
    ASSERT_TRUE(card);
    EXPECT_EQ(view->backgroundColor()->alpha(), 0) << "clear around the card";
    EXPECT_EQ(card->frame().origin.x, 15);
    EXPECT_EQ(card->frame().origin.y, 4);
    ASSERT_TRUE(card->layer()->shadowColor());
    // The title is looked up by its localized text, so this depends on the app resources loaded in
    // SetUp.
    auto title = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(jv_localized("jv_gprs_scanning")));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->font()->isBold());
    EXPECT_EQ(title->font()->pointSize(), 24);
    EXPECT_EQ(title->frame().origin.y, 32);
    auto scan = findIn(view, "activator_code_scan");
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->frame().size, (CGSize { 120, 120 }));
    // Measured from the title's lower edge, so the picture moves down with a taller title.
    EXPECT_EQ(scan->frame().origin.y, title->frame().maxY() + 110);
    CGRect add = inWindow(findIn(view, "activator_code_add"));
    CGRect cardBox = inWindow(card);
    EXPECT_EQ(add.maxY(), cardBox.maxY() - 30) << "the add button at the card's foot";
    EXPECT_EQ(add.size.height, 48);
    // This is 26 from the window's edge and so only 11 inside the card, which starts at 15. The
    // field below is 26 from the card's edge, at 15 + 26 = 41.
    EXPECT_EQ(add.origin.x, 26);
    CGRect field = inWindow(findIn(view, "activator_code_field"));
    EXPECT_EQ(field.size.height, 20);
    // The field's lower edge is therefore 26 + 5 = 31 above the top of the button.
    EXPECT_EQ(field.maxY(), add.minY() - 26 - 5) << "the field 5 above its line, the line 26 above the button";
    EXPECT_EQ(field.origin.x, cardBox.minX() + 26);
}

// Each step says when it goes, for the pairing logs: the app's own line
// at level 0 under the pairing module.
TEST_F(PairingStepLooks, TheStepsSayWhenTheyGo)
{
    testsupport::LogLinesCapture capture;
    // Each maker returns its own pointer type. Casting to the base lets them share one signature
    // in the table.
    auto as = [](auto view) { return std::static_pointer_cast<UIView>(view); };
    // The views are made by functions so that each exists only during its own round. The line is
    // compared in full, and several do not match the class that logs them, so renaming a class
    // must not change its text.
    struct Case {
        const char* line;
        std::function<std::shared_ptr<UIView>()> make;
    } cases[] = {
        { "JVAActivatorWiFiPasswordView dealloc", [&] { return as(JVAActivatorWiFiPasswordView::make()); } },
        { "JVActivatorAddDeviceResultView dealloc", [&] { return as(JVAActivatorAddDeviceResultView::make()); } },
        { "JVQRCodePrepareView dealloc", [&] { return as(JVAActivatorQRCodePrepareView::make()); } },
        { "JVActivatorScanDeviceView dealloc", [&] { return as(JVAActivatorScanDeviceView::make()); } },
        { "JVAActivatorPrepareView dealloc", [&] { return as(JVAActivatorPrepareView::make()); } },
        { "JVAActivatorSimplePrepareView ---- dealloc", [&] { return as(JVAActivatorSimplePrepareView::make()); } },
        { "JVSearchDeviceView dealloc", [&] { return as(JVAActivatorSearchDeviceView::make()); } },
        { "JVAActivatorNewWiFiPdView dealloc", [&] { return as(JVAActivatorNewWiFiPdView::make()); } },
        { "JVAActivatorNewSearchDeviceView dealloc", [&] { return as(JVAActivatorNewSearchDeviceView::make()); } },
        { "JVDeviceWiFiSettingView dealloc", [&] { return as(JVAActivatorDeviceWiFiView::make()); } },
        { "JVNewAddDeviceView dealloc", [&] { return as(JVNewAddDeviceView::initWithFrame(CGRect::make(0, 64, 375, 603))); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto view = c.make();
        // Queued work may still hold the view, and running it leaves the local pointer as the last
        // owner. Lines logged while the view was made are then cleared, so a match can only come
        // from its end.
        NSRunLoop::runUntilIdle();
        capture.clear();
        // Releases the test's own hold, which should destroy the view. The run loop is emptied
        // afterwards in case the line is delivered later.
        view.reset();
        NSRunLoop::runUntilIdle();
        auto lines = capture.entries();
        auto found = std::find_if(lines.begin(), lines.end(), [&](const Value& l) { return l["message"].stringValue() == c.line; });
        // Fatal, because the checks below read through the iterator, which must not be the end.
        ASSERT_NE(found, lines.end());
        EXPECT_EQ((*found)["module"].stringValue(), "JVActivatorModule");
        EXPECT_EQ((*found)["level"].intValue(), 0);
        EXPECT_FALSE((*found)["isSDK"].boolValue()) << "the app's line, not the kit's";
    }
}

// The short prepare step's Next: the brand's picture, a lighter one while
// pressed, and grey whenever it is off, the spinner's wait included.
TEST_F(PairingStepLooks, TheSimplePreparesNextIsGreyWheneverItIsOff)
{
    auto view = JVAActivatorSimplePrepareView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    JVActivatorPrepareModel model;
    model.btnTitle = "The light blinks quickly";
    view->setPrepareModel(model);
    window->addSubview(view);
    // Laid out by hand, since nothing here runs the loop before the button is inspected.
    view->layoutIfNeeded();
    auto next = std::dynamic_pointer_cast<UIButton>(findIn(view, "light_confirm"));
    ASSERT_TRUE(next);
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateNormal)), kBrandButton);
    EXPECT_EQ(rgbOf(next->backgroundImageForState(UIControlStateDisabled)), 0xDDDDDDu);
    auto pressed = next->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_TRUE(pressed);
    // The pressed picture differs only in its alpha: the colour bytes stay the full brand colour
    // and are not darkened by it.
    EXPECT_EQ(rgbOf(pressed), kBrandButton);
    // The top byte of the pixel is the alpha. 0.9 * 255 is 229.5, so either 229 or 230 is stored,
    // and both fall within 0.01 of 0.9.
    EXPECT_NEAR(double(pressed->pixelAt(0, 0) >> 24) / 255, 0.9, 0.01) << "the brand's colour at 0.9";
    EXPECT_EQ(rgbOf(next->titleColorForState(UIControlStateNormal)), kBrandButtonText);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), 0xDDDDDDu) << "off until the box is ticked";
    // Calls the tick's handler directly instead of tapping the box.
    view->sureTipsBtnClick();
    ASSERT_TRUE(next->isEnabled());
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), kBrandButton);
    // The box stays ticked, but the spinner turns the button off by itself, so the tick is not the
    // only condition.
    view->startActivityIndicator();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), 0xDDDDDDu) << "grey while it works";
    // The button comes back without a second tick, so the wait must not clear the first one.
    view->endActivityIndicator();
    EXPECT_EQ(rgbOf(next->currentBackgroundImage()), kBrandButton);
}
