// The prepare and scan steps of the Bluetooth, wired and cellular flows on
// their own: the prepare step's texts, its help link's arrow and event and
// its confirm button's spinner; the scan step's ring, icon and tip.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/model/JVPairingText.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"

namespace {

// Puts the prepare and scan views straight into the fixture's window, with no flow behind them,
// and checks their frames, texts, callbacks and timer. The event recorder stands in as the service
// for the app's event protocol, so what a tap reports lands in one static list that the help test
// reads. Each test builds its view, lets it settle and then reads frames, since layout has to run
// first. The tests play the flow's part themselves: they hand over models and start and stop the
// spinner and the timer.
class PairingPrepareEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(PairingPrepareEvents, NSObject)
public:
    // Static because the service is registered by class name and the tests never hold the instance
    // that receives the events. It outlives a single test, so SetUp has to clear it for counts to
    // start at zero.
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& id, const Value& attributes) override { events.emplace_back(id, attributes); }
};
JV_REGISTER_CLASS(PairingPrepareEvents);

class PairingPrepareStepTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        PairingPrepareEvents::events.clear();
        JVModule::registService(PairingPrepareEvents::kClassName, "JarvoSmartAPMEventProtocol");
    }
    void TearDown() override
    {
        // Undone before the fixture goes down, so the registration does not carry over into tests
        // that expect another service or none.
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        PairingScreenFixture::TearDown();
    }

    std::shared_ptr<JVAActivatorPrepareView> show()
    {
        auto view = JVAActivatorPrepareView::make();
        // 64 + 603 = 667, so the view fills a 375 x 667 screen below the bar.
        view->setFrame(CGRect::make(0, 64, 375, 603));
        window->addSubview(view);
        settle(0.1);
        return view;
    }
};

} // namespace

TEST_F(PairingPrepareStepTest, HelpShowsAlwaysRecordsItsEventOnEveryTapAndHandsTheModelsAddress)
{
    auto view = show();
    EXPECT_TRUE(shows("Reset the device"));
    // Before any flow answers, the link is there and a tap is recorded.
    EXPECT_TRUE(shows("How do I reset it?"));
    // No help callback is set yet, so this tap shows that recording the event depends on neither a
    // callback nor a model.
    ASSERT_TRUE(tapId("activator_prepare_help"));
    ASSERT_EQ(PairingPrepareEvents::events.size(), 1u);
    auto arrow = view->helpArrow();
    ASSERT_TRUE(arrow);
    auto help = UITestDriver::findViewWithAccessibilityIdentifier("activator_prepare_help");
    ASSERT_TRUE(help);
    EXPECT_EQ(arrow->superviewPointer(), help.get()) << "the arrow belongs to the link";
    // The arrow is a subview of the link, so centring the link's own frame centres text and arrow
    // as one. An arrow hung beside the link would leave the pair off centre.
    EXPECT_NEAR(help->frame().midX(), help->superviewPointer()->bounds().width() / 2, 0.5) << "text and arrow centred together";
    std::vector<std::string> asked;
    view->setOnHelp([&](const std::string& url) { asked.push_back(url); });
    struct Case {
        const char* what;
        const char* helpUrl;
    } cases[] = {
        { "the product's guide", "https://help.kalvor.test/reset" },
        { "a product without a guide still answers, with none", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JVActivatorPrepareModel model;
        model.helpUrl = c.helpUrl;
        view->setPrepareModel(model);
        settle(0.1);
        asked.clear();
        // The recorded events are not cleared between cases, so counts are relative. The first
        // case starts at 1 because of the tap above and ends at 3, the second goes from 3 to 5.
        std::size_t before = PairingPrepareEvents::events.size();
        for (int tap = 1; tap <= 2; ++tap) {
            ASSERT_TRUE(tapId("activator_prepare_help"));
            ASSERT_EQ(asked.size(), std::size_t(tap));
            EXPECT_EQ(asked.back(), c.helpUrl);
            ASSERT_EQ(PairingPrepareEvents::events.size(), before + tap);
            EXPECT_EQ(PairingPrepareEvents::events.back().first, "551194ee14a2c54185b0d579b5550d3c");
            // The event carries no attributes: the help address reaches the callback but is not
            // part of what is recorded.
            EXPECT_EQ(PairingPrepareEvents::events.back().second.count(), 0u);
        }
    }
}

TEST_F(PairingPrepareStepTest, TheCardScrollsItsTextAndPictureAboveTheButtonAtItsFoot)
{
    auto view = show();
    // Scale against a 375-point wide layout: 1 on a 375-point screen. Sizes inside the card are
    // multiplied by it, while the card's own margins below are fixed points.
    double u = JV_ScreenWidth() / 375;
    auto card = view->contentView();
    ASSERT_TRUE(card);
    EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(card->frame(), CGRect::make(15, 4, JV_ScreenWidth() - 30, JV_ScreenHeight() - JV_NaviBarHeight() - 40));
    // The button keeps to the card's foot, the scrolling part above it.
    CGRect next = view->nextButton()->frame();
    EXPECT_EQ(view->nextButton()->superviewPointer(), card.get());
    EXPECT_NEAR(next.maxY(), card->bounds().height() - 30 * u, 0.01);
    EXPECT_NEAR(next.height(), 48 * u, 0.01);
    // Half of the 48 * u height, which makes the button's ends fully round. A change to the height
    // needs the radius changed with it.
    EXPECT_NEAR(view->nextButton()->layer()->cornerRadius(), 24 * u, 0.01);
    EXPECT_NEAR(view->scrollView()->frame().maxY(), next.minY() - 30 * u, 0.01);

    // A long instruction is shown whole, and the page scrolls to it.
    JVActivatorPrepareModel model;
    model.btnTitle = "Light blinks";
    // 24 paragraphs, each followed by an empty line, are enough to outgrow the scrolling part. The
    // empty lines also give the line clean-up something to drop.
    for (int line = 0; line < 24; ++line)
        model.detailText += "Hold the button for five seconds until the light blinks quickly.\n\n";
    model.iconUrl = "Activator.bundle/jv_ble_icon";
    view->setPrepareModel(model);
    settle(0.1);
    auto text = view->introduceLabel();
    EXPECT_EQ(text->attributedText().string(), jv_pairingTextLines(model.detailText)) << "empty lines dropped";
    // With a height limit of 1e6 the label answers what the whole text needs at its present width.
    // A frame at least that high means no line is cut off; ceil covers the fraction of a point.
    EXPECT_GE(text->frame().height(), std::ceil(text->sizeThatFits(CGSizeMake(text->frame().width(), 1e6)).height));
    EXPECT_GT(view->scrollView()->contentSize().height, view->scrollView()->frame().height());
    EXPECT_EQ(view->nextButton()->titleForState(UIControlStateNormal), "Light blinks");
    // The picture across the card less 22 on each side, in its own proportions.
    auto picture = view->picture();
    ASSERT_TRUE(picture->image());
    CGSize natural = picture->image()->size();
    // At 375 points this is 375 - 30 - 44 = 301: the card is 345 wide and loses 22 on each side.
    // The height follows from the image's own ratio, so the picture is not stretched.
    EXPECT_NEAR(picture->frame().width(), JV_ScreenWidth() - 30 - 44 * u, 0.01);
    EXPECT_NEAR(picture->frame().height(), picture->frame().width() * natural.height / natural.width, 0.01);
    EXPECT_NEAR(picture->frame().minY(), text->frame().maxY() + 14 * u, 0.01);
}

TEST_F(PairingPrepareStepTest, TheConfirmButtonSpinsWhileTheFlowWorks)
{
    auto view = show();
    int nexts = 0;
    view->setOnNext([&] { ++nexts; });
    auto next = std::dynamic_pointer_cast<JVActivityIndicatorButton>(UITestDriver::findViewWithAccessibilityIdentifier("light_confirm"));
    ASSERT_TRUE(next) << "the confirm button is the busy button";
    ASSERT_TRUE(tapId("light_confirm"));
    EXPECT_EQ(nexts, 1);
    view->startActivityIndicator();
    EXPECT_TRUE(next->isIndicating());
    EXPECT_FALSE(next->isEnabled());
    // The tap helper answers true for the disabled button as well, so the unchanged count on the
    // next line is what shows that the tap was swallowed.
    EXPECT_TRUE(tapId("light_confirm"));
    EXPECT_EQ(nexts, 1) << "no second Next while it works";
    view->endActivityIndicator();
    EXPECT_FALSE(next->isIndicating());
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(PairingPrepareStepTest, TheScanStepPlaysItsRingAroundTheFlowsIconAboveTheTip)
{
    auto view = JVAActivatorScanDeviceView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(view);
    view->setTitle_scanText_iconName("Scanning", "Looking for devices", "Activator.bundle/jv_ble_icon");
    settle(0.1);
    ASSERT_TRUE(view->scanAnimation());
    EXPECT_TRUE(view->scanAnimation()->hasAnimation()) << "the bundle has the ring";
    EXPECT_TRUE(view->scanAnimation()->isAnimationPlaying());
    EXPECT_EQ(view->iconView()->image(), UIImage::imageNamed("Activator.bundle/jv_ble_icon"));
    CGPoint ring = view->scanAnimation()->center();
    CGPoint icon = view->iconView()->center();
    // The two centres can be compared directly because ring and icon share one superview, the
    // card, as checked further down.
    EXPECT_NEAR(ring.x, icon.x, 0.01);
    EXPECT_NEAR(ring.y, icon.y, 0.01);
    EXPECT_EQ(view->scanAnimation()->frame().width(), 250) << "on a 375-point screen";
    EXPECT_TRUE(shows("Keep the phone close to the device while it is searched for."));
    // Getting something other than the key back means that the tip has a text of its own. Without
    // this check a missing text would be easy to overlook.
    EXPECT_NE(jv_localized("device_during_search_tip"), "device_during_search_tip");
    EXPECT_GT(view->scanAnimation()->frame().minY(), view->desLabel()->frame().maxY());
    EXPECT_TRUE(shows("Looking for devices"));
    EXPECT_TRUE(shows("Scanning"));
    // All of it on the white card over the flow's grey, the scanning line at the card's foot.
    auto card = view->contentView();
    ASSERT_TRUE(card);
    EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(card->backgroundColor(), UIColor::whiteColor());
    // 345 is the 375-point width less 15 on each side, the same card frame as on the prepare step.
    EXPECT_EQ(card->frame(), CGRect::make(15, 4, 345, JV_ScreenHeight() - JV_NaviBarHeight() - 40));
    EXPECT_EQ(card->layer()->cornerRadius(), 8);
    EXPECT_EQ(card->layer()->shadowRadius(), 20);
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { view->desLabel(), view->scanAnimation(),
             view->iconView(), view->scanLabel() })
        EXPECT_EQ(part->superviewPointer(), card.get());
    EXPECT_NEAR(view->scanLabel()->frame().minY(), card->bounds().height() - 60, 0.01);
}

// The scanning line is the flow's text for the whole wait, and the wait is
// one time-out of 90 s from the latest start.
TEST_F(PairingPrepareStepTest, TheScanStepKeepsItsLineAndTimesOutNinetySecondsAfterItsLastStart)
{
    auto view = JVAActivatorScanDeviceView::make();
    view->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(view);
    int timeouts = 0;
    view->setOnTimeout([&] {
        ++timeouts;
        view->timerStop();
        EXPECT_FALSE(view->isCounting()) << "the timer is already dropped when the flow hears of it";
    });
    view->setTitle_scanText_iconName("Scanning", "Looking for devices", "Activator.bundle/jv_ble_icon");
    view->timerStart();
    // Checked every second and not just at the end, so a line that changed for a moment and came
    // back would be caught too.
    for (int second = 0; second < 30; ++second) {
        settle(1);
        ASSERT_EQ(view->scanLabel()->text(), "Looking for devices") << "after " << second + 1 << " s";
    }
    view->timerStop();
    view->timerStart();
    // By now 30 + 89.5 = 119.5 s have passed since the first start. A timer left over from that
    // start would have fired at 90 s and made the count 1.
    settle(89.5);
    EXPECT_EQ(timeouts, 0) << "counted from the second start, not the first";
    EXPECT_TRUE(view->isCounting());
    // Brings the second run to 90.5 s, just past its limit.
    settle(1);
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(view->isCounting());
    // More than twice 90 s, so a repeating timer would have fired at least two more times.
    settle(200);
    EXPECT_EQ(timeouts, 1) << "one time-out per start";
    EXPECT_EQ(view->scanLabel()->text(), "Looking for devices");
}
