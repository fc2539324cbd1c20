// The permission cards: the location alert's card and its one-at-a-time
// rule, the Bluetooth cards by alert type, their closing and delegate.

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/permission/JVBleAlertLimitView.h"
#include "uikit/permission/JVBleAlertNormalView.h"
#include "uikit/permission/JVBleAlertTool.h"
#include "uikit/permission/JVBleTopItemView.h"
#include "uikit/permission/JVLocationAlertTools.h"

using namespace alert_test;

namespace {

const char* kReferences = "tests/uikit/permission/reference";

// The window, the clock and settle() come with the alert fixture; this type adds the app's own
// images to it. A test shows a card, calls settle() to let its animation run out, and then reads
// the frames or compares the screen with a reference picture.
struct CardTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        UIImage::addResourcePath(testsupport::sourceDir() / "app" / "bundle");
    }
};

// Stands in for the page that owns the card. The tool asks respondsToDoSomethingWhenAlertClosed()
// before it calls, so turning answers to false must leave closed as it was, even when the user
// closes the card.
struct Closer : JVBleAlertToolDelegate {
    int closed = 0;
    bool answers = true;
    bool respondsToDoSomethingWhenAlertClosed() const override { return answers; }
    void doSomethingWhenAlertClosed() override { ++closed; }
};

} // namespace

TEST_F(CardTest, TheLocationCardScalesWithTheScreen)
{
    JVLocationAlertTools tools;
    EXPECT_EQ(tools.innerView()->frame().size, (CGSize { 315, 114 }));
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 414, 896));
    // A new object is made after the screen changes, so the test says nothing about resizing a
    // card already built. Both sides grow with the width alone: 414 / 375 = 1.104, which gives 315
    // * 1.104 = 347.76 and 114 * 1.104 = 125.856.
    JVLocationAlertTools wide;
    EXPECT_NEAR(wide.innerView()->frame().size.width, 347.76, 1e-9);
    EXPECT_NEAR(wide.innerView()->frame().size.height, 125.856, 1e-9);
}

TEST_F(CardTest, OneToolsObjectShowsOneAlertAndATapOutsideKeepsIt)
{
    // Both alerts below share this handler, so the list also shows whether one tap reached more
    // than one of them.
    std::vector<long> taps;
    auto handler = [&](const std::shared_ptr<JVAlertView>&, long index) { taps.push_back(index); };
    auto tools = JVLocationAlertTools::showAlertView("Location is off", { "Settings" }, "Cancel", handler);
    settle();
    auto first = tools->alertView();
    tools->showAlertView_buttonTitles_cancelButtonTitle_actionHandler("Location is off", { "Settings" }, "Cancel", handler);
    settle();
    EXPECT_EQ(tools->alertView(), first) << "the alert up is kept";
    EXPECT_EQ(visibleAlertWindows().size(), 1u);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 30 }));
    EXPECT_TRUE(first->isShowing());
    // Button 0 is the cancel button and the others follow from 1, which is why the tap on Settings
    // further down reports index 1.
    EXPECT_TRUE(first->alertBtns()[1]->titleLabel()->font()->isBold()) << "other buttons semibold";
    EXPECT_FALSE(first->alertBtns()[0]->titleLabel()->font()->isBold()) << "cancel regular";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "location_alert"));

    auto second = JVLocationAlertTools::showAlertView("Location is off", { "Settings" }, "Cancel", handler);
    settle();
    EXPECT_NE(second->alertView(), first) << "the class method makes a new object each time";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Settings"));
    EXPECT_EQ(taps, (std::vector<long> { 1 }));
}

TEST_F(CardTest, BluetoothCardsByTypeAndTheirClosing)
{
    auto tool = std::make_shared<JVBleAlertTool>();
    auto closer = std::make_shared<Closer>();
    tool->setDelegate(closer);
    // 0 and 3 lie on either side of 1 and 2, the types that have a card.
    for (long type : { 0L, 3L }) {
        tool->showBleAertView_inSuperView(type, window);
        EXPECT_EQ(window->subviews().size(), 0u) << "type " << type << " shows nothing";
    }

    tool->showBleAertView_inSuperView(1, window);
    settle();
    auto card = tool->twoBleAlertView();
    ASSERT_TRUE(card->isShow());
    EXPECT_EQ(card->goSettingLabel()->text(), "Go to settings");
    EXPECT_TRUE(card->goSettingLabel()->isUserInteractionEnabled());
    // The card reaches 8 points past the screen's bottom: with a fitting height of 300 its top is
    // at 667 - 300 + 8 = 375 and its bottom at 675.
    EXPECT_DOUBLE_EQ(card->frame().minY(), 667 - card->fittingHeight() + 8) << "8 points stay below the edge";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "ble_card_not_allowed"));

    tool->showBleAertView_inSuperView(1, window);
    EXPECT_EQ(window->subviews().size(), 2u) << "a shown card is not shown twice";
    // The point is near the top of the screen, above the card, so the cover gets the tap. The
    // delegate hears of it at once, before settle(), while the card leaves the window during the
    // closing animation.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 40 }));
    EXPECT_EQ(closer->closed, 1) << "a tap on the cover tells the delegate";
    settle();
    EXPECT_FALSE(card->isShow());
    EXPECT_TRUE(window->subviews().empty());

    // The tool reuses its card: the pointer taken for type 1 now shows the text of type 2.
    tool->showBleAertView_inSuperView(2, window);
    settle();
    EXPECT_EQ(card->goSettingLabel()->text(), "Allowed");
    EXPECT_FALSE(card->goSettingLabel()->isUserInteractionEnabled()) << "allowed: the link does nothing";
    CGRect arrow = card->topItemView()->tipsArrowView()->convertRect_toView(card->topItemView()->tipsArrowView()->bounds(), nullptr);
    // 18 points left of the arrow's middle is still inside the 20-point margin.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ arrow.midX() - 18, arrow.midY() })) << "the arrow takes taps 20 points around it";
    EXPECT_EQ(closer->closed, 2);
    settle();

    tool->showBleAertView_inSuperView_topMargin(2, window, 84);
    // Read before the clock moves, so the presentation layer still holds the first position of the
    // slide. Half the height is taken from the layer's centre to get the top edge, 667 - 84 = 583.
    auto start = card->layer()->presentationState();
    EXPECT_DOUBLE_EQ(start.position.y - start.bounds.size.height / 2, 667 - 84) << "it starts the margin above the bottom";
    tool->dismissBleAlertView();
    settle();
    EXPECT_EQ(closer->closed, 2) << "a dismissal from code tells nobody";

    closer->answers = false;
    tool->showBleAertView_inSuperView(2, window);
    settle();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 40 }));
    EXPECT_EQ(closer->closed, 2) << "a delegate that does not answer is not called";
    settle();
}

// The two-step card's link opens the app's own settings page while the app
// is not allowed; once it is, the link is grey and opens nothing.
TEST_F(CardTest, TheSettingsLinkOpensTheAppsSettingsOnlyWhileNotAllowed)
{
    std::vector<std::string> opened;
    UIApplication::sharedApplication()->setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The application object outlives this test and its opener holds a reference to the local
    // list. The destructor clears the opener even when an ASSERT leaves the test early, and it
    // runs before the list is destroyed because it was declared later.
    struct Restore {
        ~Restore() { UIApplication::sharedApplication()->setURLOpener(nullptr); }
    } restore;
    struct Case {
        long type;
        const char* link;
        std::vector<std::string> opens;
    };
    const Case cases[] = {
        { 1, "Go to settings", { jv_appPrefsLocation() } },
        { 2, "Allowed", {} },
    };
    auto tool = std::make_shared<JVBleAlertTool>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        opened.clear();
        tool->showBleAertView_inSuperView(c.type, window);
        settle();
        auto link = tool->twoBleAlertView()->goSettingLabel();
        ASSERT_EQ(link->text(), c.link);
        CGRect onScreen = link->convertRect_toView(link->bounds(), nullptr);
        // The tap's result is not checked, since the grey link takes no touches; what counts is
        // the list of opened addresses.
        UITestDriver::tapAtPoint({ onScreen.midX(), onScreen.midY() });
        settle();
        EXPECT_EQ(opened, c.opens);
        // Both cases use one tool, and a card still up would not be shown again, so it has to be
        // gone before the next type.
        tool->dismissBleAlertView();
        settle();
    }
}

TEST_F(CardTest, TheOneStepCardForOlderSystems)
{
    auto card = JVBleAlertNormalView::initWithWidth(375);
    card->showBleTypeView(window);
    settle();
    EXPECT_TRUE(card->isShow());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "ble_card_one_step"));
    // The card is made and closed here without a tool. Its superview is read after settle(), when
    // the closing animation has had time to finish.
    card->dismissFromSuperview();
    settle();
    EXPECT_EQ(card->superview(), nullptr);
}
