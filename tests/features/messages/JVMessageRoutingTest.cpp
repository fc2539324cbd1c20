// What a message's detail link opens, against the local cloud: links that
// open at once, a panel of the current home, a device of another home that
// asks before switching and opens only once the home screen has reloaded
// that home, ids that only look alike, lookups the cloud refuses, and
// automations. The alarm card's view button switches homes the same way.

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/messages/alarm/JVSmartAlarmToastModuleImpl.h"
#include "features/messages/routing/JVMCClickCellTools.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "tools/cloud/CloudSceneRules.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/services/JVNotificationBlock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tools/cloud/CloudHomeStore.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/messages/MessagesCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Takes the place of the screens behind the routes. It shows nothing and answers that the route
// was handled, so a test can compare, in order, which routes were opened and with what parameters.
class RoutingRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(RoutingRecorder, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string& path, const Value& params) override
    {
        // Host and path, route origin and device id are joined by bars, as in
        // "panel|external|dev-door". A link without a devId leaves the last part empty, as in
        // "editScene|external|".
        opened.push_back(host + path + "|" + params["jv_routeOrigin"].stringValue() + "|" + params["devId"].stringValue());
        return true;
    }
    std::vector<std::string> opened;
};
JV_REGISTER_CLASS(RoutingRecorder);

JarvoSmartMessageListModel messageWithLink(const std::string& link)
{
    JarvoSmartMessageListModel m;
    m.msgId = "m1";
    m.actionURL = link;
    return m;
}

} // namespace

// Two homes in one account: the base fixture's home, which is current when each test starts, and
// "Cabin", which holds dev-stove. Tests click a link, let the cloud answer, then check three
// things: what the recorder noted, how often a home change was announced, and which home is
// current.
class MessageRouting : public MessagesCloudFixture {
protected:
    void SetUp() override
    {
        // The base comes first, since the cloud and homeId used below are its own.
        MessagesCloudFixture::SetUp();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        useAppStrings();
        openWindow();

        cabinId = createHome("Cabin");
        ASSERT_GT(cabinId, 0);
        putDevice("dev-stove", cabinId, "Stove");
        ASSERT_TRUE(loadHome(cabinId));
        // Cabin has just been loaded, so the first home is made current explicitly; every "other
        // home" case depends on that starting point.
        ASSERT_TRUE(makeCurrent(homeId));
        // Checks the starting point: if the current home's devices were not loaded, a panel link
        // would fail later with a misleading "no longer in your homes" alert.
        ASSERT_EQ(JarvoSmartHome::homeWithHomeId(homeId)->deviceList().size(), 2u);

        // One recorder serves all three routes, so a single list shows the order of openings and
        // also reveals a link that went to the wrong route.
        recorder = std::make_shared<RoutingRecorder>();
        for (const char* route : { "panel", "device_detail", "editScene" })
            JVModule::routeService()->registRoute(route, recorder);
        // The counter is also the observer's identity: it is passed to addObserver, and TearDown
        // removes the observer by the same pointer. Replacing it during a test would leave the
        // observer registered.
        homeSwitches = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(homeSwitches, kJVMCNotificationHomeIdDidChanged,
            [this](const NSNotification& n) {
                ++*homeSwitches;
                // The block carried by the notification is what opens the link after a home
                // switch. It is kept here and not run, so a test can look at the state between the
                // switch and the reload, then run it by hand.
                pendingBlock = n.userInfo["block"].objectAs<JVNotificationBlock>();
            });
    }

    void TearDown() override
    {
        // The observer's lambda holds a bare pointer to this fixture, so it goes before anything
        // else that could post a home change.
        NSNotificationCenter::defaultCenter().removeObserver(homeSwitches.get(), kJVMCNotificationHomeIdDidChanged);
        // Alerts are closed and given time to leave while the window still exists; only then are
        // the routes and the window dropped.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        for (const char* route : { "panel", "device_detail", "editScene" })
            JVModule::routeService()->unregistRoute(route);
        window.reset();
        NSRunLoop::runUntilIdle();
        MessagesCloudFixture::TearDown();
    }

    // Waits for the cloud's answer to show as an alert (or error) text.
    bool showsSoon(const std::string& text)
    {
        // Each round settles first and then looks. After the limit of 20 the result is false, so
        // the caller decides whether that ends the test or only marks it failed.
        return NSRunLoop::runUntil([&] {
            settle(0.1);
            return UITestDriver::findViewWithText(text) != nullptr;
        }, 20);
    }

    // Needed between two cases in one test: a text left over from the first alert would let the
    // next showsSoon succeed before its own answer came.
    void dismissAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
    }

    std::shared_ptr<RoutingRecorder> recorder;
    std::shared_ptr<int> homeSwitches;
    // The block from the latest home change. Tests check that it is not null before they run it.
    std::shared_ptr<JVNotificationBlock> pendingBlock;
    std::int64_t cabinId { 0 };
};

TEST(JVMCClickCellToolsQuery, PairsSplitAtEitherSeparatorAndOnlyWellFormedPairsCount)
{
    // The rows show the parsing rules. Both "&" and ";" separate pairs, and "%20" becomes a space.
    // "k=v=w" has two equals signs, so that pair is dropped while devId=7 beside it is kept. When
    // a key repeats, the later value wins. With no pairs at all the result is Value(), not a
    // dictionary without entries.
    struct Case {
        const char* url;
        Value expected;
    } cases[] = {
        { "kalvorsmart://panel?devId=a%20b&x=1;y=2", Value::dict({ { "devId", "a b" }, { "x", "1" }, { "y", "2" } }) },
        { "kalvorsmart://panel?k=v=w&devId=7", Value::dict({ { "devId", "7" } }) },
        { "kalvorsmart://panel?devId=1&devId=2", Value::dict({ { "devId", "2" } }) },
        { "kalvorsmart://panel?", Value() },
        { "kalvorsmart://panel", Value() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVMCClickCellTools::dictionaryFromRoute(c.url), c.expected) << c.url;
    // The link's host matters as well as its query: the same devId=d1 is ignored on a
    // messageCenter link and read on a panel link.
    EXPECT_EQ(JVMCClickCellTools::parseDevIdFromItem(messageWithLink("kalvorsmart://messageCenter?devId=d1")), "");
    EXPECT_EQ(JVMCClickCellTools::parseDevIdFromItem(messageWithLink("kalvorsmart://panel?devId=d1")), "d1");
}

TEST_F(MessageRouting, LinksWithoutADeviceOrAutomationOpenAtOnceAsOutsideRoutes)
{
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://device_detail?devId=dev-stove"));
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "device_detail|external|dev-stove" }));
    // The link names a device of another home, yet no home lookup reached the cloud. This is what
    // separates device_detail from panel, and why the opening can be checked without waiting.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.family.get"), 0u);
    // An empty link must add no entry, so the count stays at the one from the first click.
    JVMCClickCellTools::handleClick(messageWithLink(""));
    EXPECT_EQ(recorder->opened.size(), 1u);
}

TEST_F(MessageRouting, APanelOfTheCurrentHomeOpensAndAnIdThatOnlyLooksAlikeDoesNot)
{
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://panel?devId=dev-door"));
    // Even for the current home the panel opens only after an asynchronous step, so the test waits
    // where device_detail needed no wait.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !recorder->opened.empty(); }, 20));
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "panel|external|dev-door" }));

    // "dev-do" is part of "dev-door" but no device of the account.
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://panel?devId=dev-do"));
    EXPECT_TRUE(showsSoon("the account has no such device"));
    // Checked after the refusal has shown, when a wrong match on part of the id would already have
    // opened a panel. The one entry is still dev-door's.
    EXPECT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(*homeSwitches, 0);
}

TEST_F(MessageRouting, ADeviceOfAnotherHomeAsksFirstAndOpensOnceThatHomeHasReloaded)
{
    // The same message is clicked twice, which also shows that declining once does not stop the
    // question from being asked again.
    auto message = messageWithLink("kalvorsmart://panel?devId=dev-stove");
    JVMCClickCellTools::handleClick(message);
    std::string question = "This device is in the home \"Cabin\". Switch to that home to open it?";
    ASSERT_TRUE(showsSoon(question));
    settle(1);
    // Declined: nothing switches, nothing opens.
    auto declined = UITestDriver::tapViewWithText("OK");
    ASSERT_TRUE(declined) << declined.error().message();
    settle(1);
    // Three separate effects are ruled out: the announcement, the change of current home and the
    // opening. Any one of them could happen without the others.
    EXPECT_EQ(*homeSwitches, 0);
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), homeId);
    EXPECT_TRUE(recorder->opened.empty());

    JVMCClickCellTools::handleClick(message);
    ASSERT_TRUE(showsSoon(question));
    settle(1);
    auto switched = UITestDriver::tapViewWithText("Switch home");
    ASSERT_TRUE(switched) << switched.error().message();
    settle(1);
    // The order matters here: the current home is already Cabin and the change was announced once,
    // but the panel opens only when the block runs. Opening earlier would show a device whose home
    // is not loaded on the home screen.
    EXPECT_EQ(*homeSwitches, 1);
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), cabinId);
    EXPECT_TRUE(recorder->opened.empty()) << "the panel waits for the home screen's reload";
    ASSERT_NE(pendingBlock, nullptr);
    pendingBlock->run();
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "panel|external|dev-stove" }));
}

TEST_F(MessageRouting, AnAutomationOutsideTheAccountOrWithoutAnIdIsNeverOpened)
{
    // No such rule in any of the account's homes: the cloud says so.
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://editScene?sceneId=rule-elsewhere"));
    EXPECT_TRUE(showsSoon("the account has no such automation"));
    // The first error is cleared so that it cannot be mistaken for the second. The next case hands
    // in a lookup answer directly instead of clicking; the answer names the current home, so a
    // home switch plays no part and only the scene lookup can fail.
    dismissAlerts();
    // A lookup the current home answers, but no scene service knows the id.
    JVMCClickCellTools::getHomeIdSuccessWithDev(false, Value::dict({ { "ownerId", homeId }, { "name", "Flat" } }),
        messageWithLink("kalvorsmart://editScene?sceneId="));
    EXPECT_TRUE(showsSoon("This automation is no longer in your homes"));
    EXPECT_TRUE(recorder->opened.empty());
    EXPECT_EQ(*homeSwitches, 0);
}

TEST_F(MessageRouting, AnAutomationOfTheCurrentHomeOpensThoughTheSceneListWasNeverLoaded)
{
    // The scene kit's service, as the app registers it; its list is empty
    // until asked, as when the scene tab was never shown.
    JVModule::registService("JVSmartSceneProtocolImpl", JVSmartSceneProtocol::kProtocolName);
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    ASSERT_NE(scenes, nullptr);
    // The rule is written straight into the cloud's store, so the scene service on the phone has
    // had no chance to hear of it.
    ASSERT_TRUE(cloud->store().putDocument(CloudSceneRules::kRuleKind, "rule-night",
        Value::dict({ { "id", "rule-night" }, { "homeId", homeId }, { "name", "Night" }, { "enabled", true } })));
    // Without this check the test could pass on a list that was already filled, and would not show
    // that the click itself fetches the scenes.
    EXPECT_EQ(scenes->sceneWithId("rule-night"), nullptr);
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://editScene?sceneId=rule-night"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        settle(0.1);
        return !recorder->opened.empty();
    }, 20));
    // The last part is empty because an editScene link carries a sceneId and no devId.
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "editScene|external|" }));
    EXPECT_EQ(*homeSwitches, 0);
    // An id the fresh list does not hold either is gone.
    JVMCClickCellTools::getHomeIdSuccessWithDev(false, Value::dict({ { "ownerId", homeId }, { "name", "Flat" } }),
        messageWithLink("kalvorsmart://editScene?sceneId=rule-gone"));
    EXPECT_TRUE(showsSoon("This automation is no longer in your homes"));
    // Still the entry for rule-night: the missing rule showed its alert and opened nothing.
    EXPECT_EQ(recorder->opened.size(), 1u);
    JVModule::moduleService()->unregistServiceOfProtocol(JVSmartSceneProtocol::kProtocolName);
}

TEST_F(MessageRouting, TheAlarmCardSwitchesToTheDevicesHomeBeforeOpeningItsLink)
{
    auto toast = std::make_shared<JVSmartAlarmToast>();
    // The card gets its host view before it starts listening, so the post that follows has a place
    // to appear.
    toast->setHostView(window);
    toast->startListening();
    NSNotificationCenter::defaultCenter().post(kNotificationSecurityMessageCenter,
        JVNotificationPayload::make(Value::dict({ { "bizType", "securityMsg" }, { "title", "Stove hot" }, { "dn", "Stove" },
            { "et", "Heat" }, { "gn", "Cabin" }, { "t", "2023-11-14 23:13:20" },
            { "link", "kalvorsmart://panel?devId=dev-stove" }, { "devId", "dev-stove" } })));
    settle(0.5);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alarm_view"));
    // Unlike a message link, the card asks no question: the tap alone leads to the switch. The
    // opening still waits for the block, as it does for messages.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *homeSwitches == 1; }, 20));
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), cabinId);
    EXPECT_TRUE(recorder->opened.empty());
    ASSERT_NE(pendingBlock, nullptr);
    pendingBlock->run();
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "panel|external|dev-stove" }));
    settle(1);
    // The card has to leave the screen once its link has opened. The toast is then released while
    // the window it was hosted in is still there.
    EXPECT_FALSE(toast->alarmView()->isShow());
    toast.reset();
    settle(1);
}

// A device another account lends to this one: the cloud names the lender's
// home, but no switch to it is offered. Until the lent devices are loaded
// the device is in none of this home's lists, so the removal alert shows;
// once they are, the panel opens in the current home.
TEST_F(MessageRouting, ALentDeviceNeverOffersAHomeSwitchAndOpensOnceItIsListed)
{
    CloudHome theirs;
    // An owner other than the signed-in account is what makes this home foreign. Sharing the
    // device below gives the account the device but not the home.
    theirs.ownerUid = "lender-uid";
    theirs.name = "Next door";
    auto theirHome = cloud->store().createHome(theirs);
    ASSERT_TRUE(theirHome);
    putDevice("dev-lent", *theirHome, "Heater");
    ASSERT_TRUE(CloudHomeStore(cloud->store()).shareDevice("dev-lent", kUid));
    // A destructor does the clean-up because a failed ASSERT returns from the test early. The
    // cache is a shared instance, so a lent device left in it would show up in later tests.
    struct ClearShared {
        ~ClearShared()
        {
            JVHomeCacheService::sharedInstance()->updateSharedDeviceList({});
            JVHomeCacheService::sharedInstance()->drain();
        }
    } clearShared;

    auto message = messageWithLink("kalvorsmart://panel?devId=dev-lent");
    JVMCClickCellTools::handleClick(message);
    EXPECT_TRUE(showsSoon("This device is no longer in your homes"));
    EXPECT_FALSE(UITestDriver::findViewWithText("Switch home"));
    // One lookup was received, so the alert follows the cloud's answer and is not a guess made
    // from the local lists alone.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.family.get"), 1u);
    EXPECT_TRUE(recorder->opened.empty());
    dismissAlerts();

    // The callback holds its own share of the flag, so an answer arriving after the test gave up
    // writes to live memory.
    auto lent = std::make_shared<bool>(false);
    std::make_shared<JVDeviceService>()->getSharedDeviceList([lent] { *lent = true; }, [](const NSError&) {});
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return *lent; }, 20));
    // The callback alone does not prove that the list is in place. The cache's pending work is
    // drained and the run loop emptied before the size is checked.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(JarvoSmartHome::homeWithHomeId(homeId)->sharedDeviceList().size(), 1u);

    JVMCClickCellTools::handleClick(message);
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        settle(0.1);
        return !recorder->opened.empty();
    }, 20));
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "panel|external|dev-lent" }));
    EXPECT_FALSE(UITestDriver::findViewWithText("Switch home"));
    EXPECT_EQ(*homeSwitches, 0);
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), homeId);
}

// The cloud puts the device in the current home, but the home as this phone
// last loaded it does not hold it: the user is told, nothing opens and no
// home is switched.
TEST_F(MessageRouting, ADeviceTheCurrentHomeDoesNotHoldIsSaidToBeGone)
{
    // Added by another phone after this one loaded the home.
    putDevice("dev-porch", homeId, "Porch");
    // The home is not loaded again after the device was added, so the cloud's answer and the
    // phone's list disagree when the link is clicked.
    JVMCClickCellTools::handleClick(messageWithLink("kalvorsmart://panel?devId=dev-porch"));
    EXPECT_TRUE(showsSoon("This device is no longer in your homes"));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.family.get"), 1u);
    EXPECT_FALSE(UITestDriver::findViewWithText("Switch home"));
    settle(1);
    // Its one button closes it.
    auto confirmed = UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm"));
    ASSERT_TRUE(confirmed) << confirmed.error().message();
    settle(1);
    // Shows that the button really closes the alert; the checks after it then cover the whole
    // course, including the tap.
    EXPECT_FALSE(UITestDriver::findViewWithText("This device is no longer in your homes"));
    EXPECT_TRUE(recorder->opened.empty());
    EXPECT_EQ(*homeSwitches, 0);
}
