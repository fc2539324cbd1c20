// The message centre and the push settings in a window against the local
// cloud: tabs, day sections, edit mode, an alarm's source, the switches,
// with reference screenshots.

#include <filesystem>

#include "sdk/base/api/JarvoApi.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/messages/center/JVMessageTableHeader.h"
#include "uikit/table/JVTableView.h"
#include "uikit/theme/JVSmartTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "features/messages/center/JVMessagePicture.h"
#include "features/messages/center/JVMessageSettingViewController.h"
#include "features/messages/center/JVMessageCenterModuleConfigProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "features/messages/dnd/JVDNDEditorModel.h"
#include "features/messages/dnd/JVMessageDNDAddTimerViewController.h"
#include "features/messages/dnd/JVMessageDNDListViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/messages/dnd/JVDNDService.h"
#include "features/messages/dnd/JVMessageDNDSelectDeviceViewController.h"
#include "features/messages/dnd/JVMessageDNDSelectWeekViewController.h"
#include "features/messages/dnd/JVMessageItemSelectCell.h"
#include "tools/cloud/CloudDndCalls.h"
#include "tools/cloud/CloudFault.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/services/JVSplashProtocol.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "features/messages/center/JVMCSettingInfoCell.h"
#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "platform/uikit/controls/UISwitch.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "platform/uikit/testing/UIJourneyPlayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/messages/MessageScreensFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/empty/JVEmptyView.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/photobrowser/JVPhotoBrowser.h"
#include "uikit/webimage/JVWebImageAppSession.h"

// Most tests here follow one path: a page is put up with show, until waits for the cloud's answer
// to arrive, a tap or a direct call acts on it, and the page's texts, its state and the calls the
// cloud received are compared. Failures and slow answers are injected before the call they are
// meant for; where a call is held, NSRunLoop::runUntil replaces until so that the clock stays
// still. Services and routes live in process-wide registries, so tests that add some take them out
// again. The plain TESTs check cells, models and rules without the fixture.
TEST_F(MessageCenterScreens, TheThreeTabsShowTheirKindOfMessageByDay)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    EXPECT_TRUE(shows("Smoke alarm"));
    EXPECT_TRUE(shows("Window opened"));
    EXPECT_FALSE(shows("Version 2.0"));
    // The days depend on the time zone handed in, so the page's grouping is asked for with the
    // local one. The later day comes first: 14 November before 13 November.
    auto sections = centre->state().sections(NSTimeZone::localTimeZone());
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, "2023-11-14");
    EXPECT_EQ(sections[1].first, "2023-11-13");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "alarms_tab"));

    ASSERT_TRUE(tapTab(1));
    ASSERT_TRUE(until([&] { return shows("Ann joined Flat"); }));
    EXPECT_FALSE(shows("Door opened"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "home_tab"));

    ASSERT_TRUE(tapTab(2));
    ASSERT_TRUE(until([&] { return shows("Version 2.0"); }));
    EXPECT_TRUE(shows(jv_localized("message_center_notify").c_str())) << "the notices list's header";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "notices_tab"));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.list"), 3u) << "each tab loads once";
    // Going back to a tab must reuse the list it already has. The settle gives a needless fourth
    // request time to reach the cloud before the count is read again, so three tabs still mean
    // three calls.
    ASSERT_TRUE(tapTab(0));
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.msg.list"), 3u);
}

// A list the cloud left empty shows the page's picture and text, not a row.
TEST_F(MessageCenterScreens, AnEmptyListShowsItsPicture)
{
    // The account is emptied before the page is made, because the page asks for its list as soon
    // as it is shown.
    cloud->messages().clearMessages(kUid);
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    auto page = centre->page(0);
    ASSERT_TRUE(page);
    // Before the first answer a list has no messages either, so the wait is for the finished load
    // and not for the missing rows. Only then does an empty list mean that the cloud has none.
    ASSERT_TRUE(until([&] { return page->state().firstLoadDone(); }));
    auto empty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*page->view()));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_GT(empty->alpha(), 0);
    EXPECT_EQ(empty->title(), jv_localized("jv_no_news"));
    auto picture = UIImage::imageNamed("jv_message_empty");
    ASSERT_TRUE(picture) << "the picture is in the bundle";
    ASSERT_TRUE(empty->image());
    // Compared by their PNG bytes: the view's image and the one loaded here may be two objects
    // holding the same picture.
    EXPECT_EQ(empty->image()->pngData().value_or(Bytes {}), picture->pngData().value_or(Bytes {}));
    EXPECT_TRUE(page->itemScrollView()->isHidden()) << "the list gives way to the picture";
    EXPECT_EQ(empty->frame().origin.y, JV_NaviBarHeight());

    // A message arriving and a reload bring the list back.
    addMessage("a9", 1, "dev-door", "Door opened again", "Door: contact", 1'700'000'000, false);
    page->reload();
    ASSERT_TRUE(until([&] { return shows("Door opened again"); }));
    EXPECT_FALSE(page->itemScrollView()->isHidden());
    // This is the view found before the reload. It is hidden when rows come back, so the pointer
    // taken earlier can still be asked.
    EXPECT_TRUE(empty->isHidden());
}

namespace {

// Answers a route in place of the page a link would open. Each call is kept as the host, a bar and
// the jv_routeOrigin parameter, so a test can see both that a link was followed and where it was
// said to come from.
class LinkRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(LinkRecorder, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value& params) override
    {
        opened.push_back(host + "|" + params["jv_routeOrigin"].stringValue());
        return true;
    }
    std::vector<std::string> opened;
};
JV_REGISTER_CLASS(LinkRecorder);

// Keeps the usage events the pages report. It is registered by its class name and the framework
// makes the instance, so a test has no object to ask; that is why the list is static.
class MessageEventsRecorder : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(MessageEventsRecorder, NSObject)
public:
    void event(const std::string& id, const Value& attributes) override
    {
        // An event with the attribute message_id set to the string n3 is kept as its id, a colon
        // and n3. Where that attribute is missing or not a string, the id stands alone.
        recorded().push_back(id + (attributes["message_id"].isString() ? ":" + attributes["message_id"].stringValue() : ""));
    }
    // The list is made on first use and lives as long as the process, so events of an earlier test
    // would still be in it. A test has to clear it before it starts to listen.
    static std::vector<std::string>& recorded()
    {
        static std::vector<std::string> list;
        return list;
    }
};
JV_REGISTER_CLASS(MessageEventsRecorder);

} // namespace

// Follows one visit from the opening to the settings and compares the whole list of events, so an
// extra event, a missing one or another order fails alike. The link's event is the one that
// carries a message id, n3; the settings item's event comes last.
TEST_F(MessageCenterScreens, TabsTheSettingsItemAndDetailLinksAreRecordedAsUsageEvents)
{
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "n3" }, { "msgType", 3 }, { "msgSrcId", "" },
        { "msgTypeContent", "Try scenes" }, { "msgContent", "See what is new" }, { "time", 1'700'000'000 - 60 },
        { "hasNotRead", true }, { "actionURL", "kalvorsmart://helpCenter?page=scenes" } }));
    // Cleared and registered before the page is shown, because events reported during the opening
    // belong to the expected list as well.
    MessageEventsRecorder::recorded().clear();
    JVModule::registService(MessageEventsRecorder::kClassName, "JarvoSmartAPMEventProtocol");
    show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(tapTab(2));
    ASSERT_TRUE(until([&] { return shows("Try scenes"); }));
    settle();
    ASSERT_TRUE(tapDetailLink());
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_setting"));
    settle();
    EXPECT_EQ(MessageEventsRecorder::recorded(), (std::vector<std::string> { "4lPNGV7FJd0TytMWAIlYq", "4iaqCi29r7orQ4GCrnENN",
                                                     "19u83Z9wofCEb6uY6U5t1:n3", "4cIwfe6deeVcNzNdqL1SV" }));
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
}

// Taps the same message in three ways: on its link in edit mode, on its words beside the link, and
// on the link outside edit mode. The recorder must stay empty through the first two, so the one
// entry at the end can only come from the third.
TEST_F(MessageCenterScreens, AMessagesDetailLinkOpensItsRouteButNotInEditMode)
{
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "n2" }, { "msgType", 3 }, { "msgSrcId", "" },
        { "msgTypeContent", "Try scenes" }, { "msgContent", "See what is new" }, { "time", 1'700'000'000 - 60 },
        { "hasNotRead", true }, { "actionURL", "kalvorsmart://helpCenter?page=scenes" } }));
    auto recorder = std::make_shared<LinkRecorder>();
    // The recorder is registered under helpCenter, the host of the message's actionURL, so
    // following that link ends in it instead of in a page.
    JVModule::routeService()->registRoute("helpCenter", recorder);
    show(std::make_shared<JVMessageCenterViewController>(2));
    ASSERT_TRUE(until([&] { return shows("Try scenes"); }));
    // Only the message with a link has one.
    EXPECT_EQ(detailLinks().size(), 1u) << UITestDriver::viewDump();
    auto theme = JVSmartTheme::sharedInstance();
    // The theme is one shared object that outlives the test. The old colour is read here, before
    // the change below, and the destructor puts it back even when a failed ASSERT leaves the test
    // early.
    struct ThemeBack {
        std::shared_ptr<JVSmartTheme> theme;
        UIColorPtr colour;
        ~ThemeBack() { theme->setButtonNormalColor(colour); }
    } themeBack { theme, theme->buttonNormalColor() };
    theme->setButtonNormalColor(UIColor::colorWithHex(0x12AB34));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    ASSERT_TRUE(tapDetailLink());
    settle();
    EXPECT_TRUE(recorder->opened.empty()) << "a tap in edit mode does not follow the link";
    // The edit bar's Done is the kit's save item, in the brand's button colour.
    auto doneButton = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithText("Done"));
    ASSERT_TRUE(doneButton) << UITestDriver::viewDump();
    ASSERT_TRUE(doneButton->titleColorForState(UIControlStateNormal));
    // The colour was given as 0x12AB34 without an alpha. argb() puts the opaque 0xFF in front,
    // which makes 0xFF12AB34.
    EXPECT_EQ(doneButton->titleColorForState(UIControlStateNormal)->argb(), 0xFF12AB34u);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Done"));
    settle();
    // The message's own text before the link is no link.
    auto text = std::dynamic_pointer_cast<JVMessageTextView>(UITestDriver::findViewWithText("See what is new Details"));
    ASSERT_NE(text, nullptr);
    // A point 12 from the text's left edge, at half its height, lies on the message's own words,
    // while the link word stands at the end. Converting to a null view gives window coordinates,
    // which the tap needs.
    ASSERT_TRUE(UITestDriver::tapAtPoint(text->convertPoint_toView({ 12, text->bounds().size.height / 2 }, nullptr)));
    settle();
    EXPECT_TRUE(recorder->opened.empty());
    ASSERT_TRUE(tapDetailLink());
    settle();
    // The host and the origin of the one followed link: the page marks a route opened from a
    // message as external.
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "helpCenter|external" }));
    JVModule::routeService()->unregistRoute("helpCenter");
}

// The fault answers the first list call and is then used up, so the second call, made by the tap
// on the text, gets the real list without anything being reset.
TEST_F(MessageCenterScreens, AFailedFirstLoadCanBeTriedAgain)
{
    cloud->injectFault(CloudFault::serverError("jarvo.m.msg.list", "SYSTEM_ERROR", "busy"));
    auto centre = show(std::make_shared<JVMessageCenterViewController>(2));
    ASSERT_TRUE(until([&] { return shows("Could not load. Tap to try again"); }));
    // The failure may have raised an alert over the page. It is taken down first, so the tap lands
    // on the text below it.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Could not load. Tap to try again"));
    ASSERT_TRUE(until([&] { return shows("Version 2.0"); }));
}

// Picks two rows of different kinds: the door's row stands for a source, the smoke alarm has none.
// The deletion must name the first by its source and the second by its message id in a single
// call, then drop both rows and leave edit mode.
TEST_F(MessageCenterScreens, EditModeSelectsASourceAndDeletesItsAlarms)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    ASSERT_TRUE(centre->isEditing());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Smoke alarm"));
    settle();
    EXPECT_EQ(centre->state().selectedCount(), 2u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "alarms_edit"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_delete_selected"));
    ASSERT_TRUE(until([&] { return !shows("Door opened"); }));
    EXPECT_FALSE(shows("Smoke alarm"));
    EXPECT_TRUE(shows("Window opened"));
    // The last removal call carries both kinds at once: type 1 for the alarms, dev-door in
    // msgSrcIds for the row with a source and a3 in ids for the one without. Putting a source-less
    // alarm into msgSrcIds would give the cloud nothing to find it by.
    auto removal = cloud->receivedCalls("jarvo.m.msg.remove").back().params;
    EXPECT_EQ(removal["msgType"].intValue(), 1);
    EXPECT_EQ(removal["msgSrcIds"].stringValue(), "dev-door");
    EXPECT_EQ(removal["ids"].stringValue(), "a3") << "a source-less alarm goes by its id";
    // What stays is the window's alarm, the home message and the notice. The removal is bound to
    // type 1, so the other tabs' messages are untouched.
    EXPECT_EQ(cloud->messages().messagesOf(kUid).size(), 3u);
    EXPECT_FALSE(centre->isEditing());
}

// The source gets a second, older alarm first, so its row stands for two messages. The page behind
// the row must then list both, which shows that it asks for the source and does not just repeat
// the message that was tapped.
TEST_F(MessageCenterScreens, AnAlarmRowOpensTheAlarmsOfItsSource)
{
    addMessage("a4", 1, "dev-door", "Door closed", "Door: contact", 1'700'000'000 - 1'000, false);
    show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    // The page on top is not enough, as its request may not have reached the cloud yet. The last
    // list call must be the one in version 5.1, so that the parameters read below are the source
    // page's and not those of the centre's own list call.
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController())
                                   && cloud->receivedCalls("jarvo.m.msg.list").back().version == "5.1"; }));
    settle(1);
    auto detail = std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->state().messages().size() == 2; }));
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.msg.list").back().params["msgSrcId"].stringValue(), "dev-door");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "alarm_detail"));
}

// A source's own page opens the settings too, but only the centre's item
// counts as the centre's settings tap.
TEST_F(MessageCenterScreens, ASourcesPageOpensTheSettingsWithoutTheCentresEvent)
{
    show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController()) != nullptr; }));
    settle(1);
    // The recorder is emptied and registered only now, with the source's page already open, so
    // what opening the centre and the row reported is left out and the expected list is simply
    // empty.
    MessageEventsRecorder::recorded().clear();
    JVModule::registService(MessageEventsRecorder::kClassName, "JarvoSmartAPMEventProtocol");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_setting"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageSettingViewController>(JV_TopViewController()) != nullptr; }));
    settle();
    // The settings page is open and settled at this point, so an event for the tap would have
    // arrived. An empty list therefore means that none was reported.
    EXPECT_EQ(MessageEventsRecorder::recorded(), std::vector<std::string> {});
    JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
}

// Goes through the states a switch on this page can have: read from the cloud as on or off,
// unknown after a failed read, changed and accepted, changed and refused. These switches change at
// once and are set back when the cloud refuses.
TEST_F(MessageCenterScreens, PushSettingsShowTheCloudsSwitchesAndRollBackAFailedWrite)
{
    // Written straight to the cloud before the page opens. The cloud stores whether a switch is
    // closed, the page whether it is on, so type 1 with close true must show up as
    // message_push_family being off.
    ASSERT_FALSE(call("jarvo.m.msg.notice.switch.setting", Value::dict({ { "type", 1 }, { "close", true } })).error);
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.alarm.nodisturb.status", "SYSTEM_ERROR", "busy"));
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    // The failed read never yields a state that could be waited for. So the wait takes the four
    // switches that do get one and, for the fifth, the fact that its call reached the cloud.
    ASSERT_TRUE(until([&] {
        for (const char* key : { "message_push_phone", "message_push_alarm", "message_push_family", "message_push_notice" })
            if (!page->stateOf(key))
                return false;
        return cloud->receivedCount("jarvo.m.device.alarm.nodisturb.status") == 1;
    }));
    EXPECT_EQ(page->stateOf("message_push_alarm"), std::optional<bool>(true));
    EXPECT_EQ(page->stateOf("message_push_family"), std::optional<bool>(false));
    EXPECT_EQ(page->stateOf("message_push_nodisturb"), std::nullopt) << "a failed read is never on";
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; })) << "the failed read's error is shown";
    EXPECT_EQ(closeAlerts(), std::vector<std::string> { "busy" }) << "once";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "push_settings"));

    page->flip("message_push_family", true);
    // Two writes, not one: the first is the call this test made itself before the page was opened.
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.notice.switch.setting") == 2; }));
    EXPECT_EQ(page->stateOf("message_push_family"), std::optional<bool>(true));

    cloud->injectFault(CloudFault::serverError("jarvo.m.msg.notice.switch.setting", "SYSTEM_ERROR", "busy"));
    page->flip("message_push_notice", false);
    EXPECT_EQ(page->stateOf("message_push_notice"), std::optional<bool>(false)) << "shown at once";
    // The switch went off with the flip and must come back on when the refusal arrives. Both
    // values have to be seen, since a switch that never moved would end in the same state.
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_notice") == std::optional<bool>(true); }));

    // A switch whose state is unknown takes no flip.
    page->flip("message_push_nodisturb", true);
    // Nothing is expected to happen, so there is nothing to wait for. The settle gives a mistaken
    // write time to reach the cloud before the count is compared with zero.
    settle();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.alarm.nodisturb.setting"), 0u);
}

// The opening reads and a write of this phone's pushes wait under the
// loading indicator; this phone's switch changes only once the cloud took
// it. Whether the periods apply has no switch here (their list has one).
TEST_F(MessageCenterScreens, PushSettingsWaitForTheCloudUnderTheIndicator)
{
    const char* master = "jarvo.m.device.push.status.get";
    // A held call reaches the cloud but gets no answer until releaseHeld. That keeps the page in
    // its waiting state for as long as the checks need.
    cloud->injectFault(CloudFault::make(master, CloudFault::Kind::Hold));
    auto page = std::make_shared<JVMessageSettingViewController>();
    // Shown without a settle: the clock stays while the read is held.
    window->setRootViewController(JVNavigationController::initWithRootViewController(page));
    window->layoutIfNeeded();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    EXPECT_TRUE(JVProgressHUD::HUDForView(page->view())) << "the reads are on their way";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_phone").has_value(); }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(page->view())) << "all answered";
    EXPECT_FALSE(shows(jv_localized("message_push_nodisturb").c_str()));
    auto summary = UITestDriver::findViewWithAccessibilityIdentifier("message_dnd_schedule");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(shows(jv_localized("message_dnd_schedule").c_str()));

    const char* write = "jarvo.m.device.push.status.switch";
    ASSERT_EQ(page->stateOf("message_push_phone"), std::optional<bool>(true));
    cloud->injectFault(CloudFault::make(write, CloudFault::Kind::Hold));
    // Unlike the other switches of this page, this one keeps its old state until the answer is in.
    // While the write is held the page must still say on, with the indicator up; only the release
    // may turn it off and take the other rows away.
    page->flip("message_push_phone", false);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    EXPECT_EQ(page->stateOf("message_push_phone"), std::optional<bool>(true)) << "not before the cloud took it";
    EXPECT_TRUE(JVProgressHUD::HUDForView(page->view()));
    EXPECT_TRUE(shows(jv_localized("jv_message_alarm_enable").c_str())) << "the other rows stay meanwhile";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_phone") == std::optional<bool>(false); }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(page->view()));
    EXPECT_FALSE(shows(jv_localized("jv_message_alarm_enable").c_str())) << "only this phone's row is left";

    cloud->injectFault(CloudFault::serverError(write, "SYSTEM_ERROR", "busy"));
    page->flip("message_push_phone", true);
    // The state is off both before the flip and after the refusal, so waiting for it would end at
    // once and prove nothing. The error text is the sign that the answer came.
    ASSERT_TRUE(until([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_EQ(page->stateOf("message_push_phone"), std::optional<bool>(false)) << "a refused write changes nothing";
    EXPECT_FALSE(JVProgressHUD::HUDForView(page->view()));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// The periods' row: grey title and detail, the detail sized to its text
// just before the arrow, at the screen's scale.
TEST(MessageSettingInfoCell, TheDetailSitsBeforeTheArrowAtItsOwnSize)
{
    auto cell = std::make_shared<JVMCSettingInfoCell>();
    cell->initView();
    cell->setFrame({ 0, 0, 375, 56 });
    // No table lays this cell out, so the cell and its content view both get their frames by hand.
    // Without a width the distances below would have no meaning.
    cell->contentView()->setFrame({ 0, 0, 375, 56 });
    // One cell takes all three texts in turn, as a reused row would. The detail's width must be
    // worked out anew each time, growing for the long text after the short one.
    for (const std::string detail : { "None", "On", "A much longer detail" }) {
        cell->updateDetailText(detail);
        cell->layoutIfNeeded();
        auto d = cell->detailLabel()->frame();
        auto a = cell->arrowView()->frame();
        // Measured from the right: the arrow ends 16 before the edge, at 359 of 375, and the
        // detail ends 10 before the arrow begins. The title must end no later than the detail
        // begins, even for the longest text.
        EXPECT_NEAR(d.maxX(), a.origin.x - 10, 1e-6) << detail;
        EXPECT_NEAR(d.size.width, cell->detailLabel()->sizeThatFits(CGSize { 1000, 56 }).width, 1e-6) << detail;
        EXPECT_NEAR(a.maxX(), 375 - 16, 1e-6);
        EXPECT_LE(cell->textLbl()->frame().maxX(), d.origin.x) << detail;
    }
}

// Flipped, back and again, the first write answered last and refused: the switch
// follows the last flip, which the cloud holds, not the first one's undo.
TEST_F(MessageCenterScreens, AnEarlierFlipRefusedLateDoesNotUndoTheLatest)
{
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_family").has_value(); }));
    // The starting state is read and not assumed, and each later value is given as was or its
    // opposite, so the test holds for a switch that starts on and for one that starts off.
    const bool was = *page->stateOf("message_push_family");
    const char* write = "jarvo.m.msg.notice.switch.setting";
    std::size_t writes = cloud->receivedCount(write);
    cloud->injectFault(CloudFault::make(write, CloudFault::Kind::Hold));
    page->flip("message_push_family", !was);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    page->flip("message_push_family", was);
    // With a switch that starts on, the flips are off, on, off. The first write waits in the cloud
    // while the other two go past it, so its answer comes after both.
    page->flip("message_push_family", !was);
    // The clock stays while the first write is held in the cloud.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount(write) == writes + 2; }, 30));
    // The held write is not yet in the count, so the two later flips bring it to writes + 2. The
    // idle run lets the page take in their answers before the first one is released.
    NSRunLoop::runUntilIdle();
    // This refusal falls on the held write, since the others are already answered. After the
    // release it is the third write counted. Undoing the first flip now would put the switch back
    // to was, although the cloud holds the opposite.
    cloud->injectFault(CloudFault::serverError(write, "SYSTEM_ERROR", "busy"));
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->receivedCount(write) == writes + 3; }));
    settle();
    EXPECT_EQ(page->stateOf("message_push_family"), std::optional<bool>(!was));
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// Opens the further page by a tap on its row and checks its two switches against each other: the
// ordinary one cannot be changed and sends nothing, the other one waits for the cloud before it
// moves. A new visit with a failing read then has to show the state as unknown.
TEST_F(MessageCenterScreens, MorePushSettingsKeepOrdinaryPushesOnAndSwitchTheOthersInTheCloud)
{
    show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return shows("More"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("More"));
    ASSERT_TRUE(until([&] { return shows("Other pushes (offers and news)"); }));
    // The page was made by the tap and not by this test, so it is fetched from the top of the
    // window's navigation controller.
    auto page = std::dynamic_pointer_cast<JVMCMoreSettingVC>(
        std::dynamic_pointer_cast<UINavigationController>(window->rootViewController())->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(until([&] { return page->stateOf("jv_message_more_other_push").has_value(); }));
    EXPECT_EQ(page->stateOf("jv_message_more_other_push"), std::optional<bool>(true));
    EXPECT_TRUE(shows("Ordinary pushes"));
    // Ordinary pushes stay on: the faint switch springs back, asking nothing.
    // Every switch row's switch has the same name: the row's words tell them apart.
    auto switchOf = [](const std::string& title) -> std::shared_ptr<UISwitch> {
        for (const auto& view : UITestDriver::findViewsMatching(
                 [](const UIView& v) { return v.accessibilityIdentifier() == "message_push"; }))
        {
            // The switch is its cell's accessory; the title is in the cell's content.
            UIView* cell = view->superviewPointer();
            // Climbs from the switch to the cell that holds it. A switch outside any cell ends the
            // climb with null; its content is then null too, the search below runs over an empty
            // list, and the loop goes on to the next switch.
            while (cell && !dynamic_cast<UITableViewCell*>(cell))
                cell = cell->superviewPointer();
            auto content = cell ? static_cast<UITableViewCell*>(cell)->contentView() : nullptr;
            for (const auto& sibling : content ? content->subviews() : std::vector<std::shared_ptr<UIView>> {})
                if (auto label = std::dynamic_pointer_cast<UILabel>(sibling); label && label->text() == title)
                    return std::dynamic_pointer_cast<UISwitch>(view);
        }
        return nullptr;
    };
    auto ordinary = switchOf("Ordinary pushes");
    ASSERT_TRUE(ordinary);
    EXPECT_NEAR(ordinary->alpha(), 0.1, 1e-6);
    // Counts all calls of every kind, not only the switch's own. If the number is the same after
    // the tap, the tap asked the cloud for nothing.
    std::size_t asked = cloud->received().size();
    ASSERT_TRUE(UITestDriver::tapView(*ordinary));
    settle();
    // Looked up again because springing back may have rebuilt the row, and the earlier pointer
    // could then belong to a cell no longer on screen.
    ordinary = switchOf("Ordinary pushes");
    ASSERT_TRUE(ordinary);
    EXPECT_TRUE(ordinary->isOn());
    EXPECT_EQ(cloud->received().size(), asked);

    // The marketing switch changes once the cloud took it, under the indicator.
    cloud->injectFault(CloudFault::make("jarvo.m.msg.notice.switch.setting", CloudFault::Kind::Hold));
    page->flip("jv_message_more_other_push", false);
    // While the write is held the switch must still read on. That differs from the notice switches
    // of the page before, which move at once.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    EXPECT_EQ(page->stateOf("jv_message_more_other_push"), std::optional<bool>(true));
    EXPECT_TRUE(JVProgressHUD::HUDForView(page->view()));
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.notice.switch.setting") == 1; }));
    EXPECT_FALSE(JVProgressHUD::HUDForView(page->view()));
    auto written = cloud->receivedCalls("jarvo.m.msg.notice.switch.setting").back().params;
    // Turning a switch off is written as close true, so the flag is the opposite of what the page
    // shows. Type 4 is this switch's number in the calls.
    EXPECT_EQ(written["type"].intValue(), 4);
    EXPECT_TRUE(written["close"].boolValue());
    EXPECT_EQ(page->stateOf("jv_message_more_other_push"), std::optional<bool>(false));

    // A failed read, on the next visit, is shown and never claims "on".
    cloud->injectFault(CloudFault::serverError("jarvo.m.msg.notice.switch.status", "SYSTEM_ERROR", "busy"));
    auto again = show(std::make_shared<JVMCMoreSettingVC>());
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.notice.switch.status") >= 2; }));
    settle();
    EXPECT_EQ(again->stateOf("jv_message_more_other_push"), std::nullopt);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "busy");
    EXPECT_EQ(closeAlerts(), std::vector<std::string> { "busy" }) << "one error";
}

// Pins how a message's picture text is read. Entries are parted by semicolons, empty ones are
// passed over, and the last that remains is shown. One @ parts a sealed picture's address from its
// key; an entry with two of them, or with an address that is not a web one, is left out
// altogether.
TEST(JVMessagePicture, TheLastEntryIsShownAndOnlyWebAddressesOrSealedPicturesLoad)
{
    // The columns are the text, the address of a plain picture, whether the shown one is sealed,
    // how many can be browsed, and the entry picked. For a.jpg;b.jpg@0123456789abcdef the last
    // entry wins: the plain address stays empty, sealed is true, both pictures count, and the
    // entry keeps its key.
    struct Case {
        const char* pictures;
        const char* url;
        bool sealed;
        std::size_t browsable;
        const char* entry;
    } cases[] = {
        { "", "", false, 0, "" },
        { "https://p.test/a.jpg", "https://p.test/a.jpg", false, 1, "https://p.test/a.jpg" },
        { "https://p.test/a.jpg;https://p.test/b.jpg", "https://p.test/b.jpg", false, 2, "https://p.test/b.jpg" },
        { "https://p.test/a.jpg;https://p.test/b.jpg@0123456789abcdef", "", true, 2,
            "https://p.test/b.jpg@0123456789abcdef" },
        { "https://user@p.test/b.jpg@0123456789abcdef", "", false, 0, "" },
        { "file:///etc/passwd", "", false, 0, "" },
        { "https://p.test/a.jpg;;", "https://p.test/a.jpg", false, 1, "https://p.test/a.jpg" },
        { "a@b@c", "", false, 0, "" },
    };
    for (const auto& c : cases) {
        auto picture = JVMessagePicture::of(c.pictures);
        EXPECT_EQ(picture.url, c.url) << c.pictures;
        EXPECT_EQ(picture.sealed, c.sealed) << c.pictures;
        EXPECT_EQ(picture.browsable.size(), c.browsable) << c.pictures;
        EXPECT_EQ(picture.entry, c.entry) << c.pictures;
    }
    // For a sealed entry the address and the key are handed out apart, split at the @, which
    // belongs to neither.
    auto sealed = JVMessagePicture::of("https://p.test/b.jpg@0123456789abcdef");
    EXPECT_EQ(sealed.sealedAddress, "https://p.test/b.jpg");
    EXPECT_EQ(sealed.sealedKey, "0123456789abcdef");
}

namespace {

// Every image view of the tree with that identifier that shows a picture.
std::vector<std::shared_ptr<UIImageView>> shownPictures(const std::shared_ptr<UIView>& root, const std::string& identifier)
{
    std::vector<std::shared_ptr<UIImageView>> out;
    // Held in a std::function because the lambda calls itself to go down the tree, and a plain
    // lambda has no name for itself inside its own body.
    std::function<void(const std::shared_ptr<UIView>&)> look = [&](const std::shared_ptr<UIView>& view) {
        auto image = std::dynamic_pointer_cast<UIImageView>(view);
        // A view counts only once it has an image, so a picture still loading, or one that could
        // not be opened, is not in the result. Only the view's own hidden flag is looked at, not
        // those of the views above it.
        if (image && image->accessibilityIdentifier() == identifier && image->image() && !image->isHidden())
            out.push_back(image);
        for (const auto& sub : view->subviews())
            look(sub);
    };
    look(root);
    return out;
}

} // namespace

// Three alarms of one source carry a plain picture, a sealed one with its own key and the same
// sealed one with a wrong key. Two pictures and one notice are expected. Since both sealed entries
// name the same blob, the key alone decides between them.
TEST_F(MessageCenterScreens, AnAlarmsPicturesPlainAndSealedOpenAndOneThatDoesNotOpenSaysSealed)
{
    // Only the three pictured alarms.
    cloud->messages().clearMessages(kUid);
    std::string plug = CloudPictures::url(*cloud, "device_plug.png");
    // A camera's snapshot, sealed by the cloud under a key only the message text carries.
    Bytes snapshot = UIImage::imageWithColor(UIColor::colorWithRed(0.1, 0.6, 0.2), { 8, 6 })
                         ->pngData()
                         .value();
    // The returned text holds the address, an @ and the key. The picture is 8 by 6 points in a set
    // green, so it can later be told from the plug's picture by its width and checked by its
    // colour.
    std::string sealedText = cloud->sealedPictures().add(snapshot);
    ASSERT_NE(sealedText.find("/pictures/sealed/"), std::string::npos);
    // The same blob under a key that is not its own.
    std::string wrongKey = sealedText.substr(0, sealedText.find('@') + 1) + "WrongWrongWrongWrong";
    // The three messages share the source dev-door and differ in attachPics and in their times,
    // which keeps them apart as rows of the one list opened below.
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "a5" }, { "msgType", 1 }, { "msgSrcId", "dev-door" },
        { "msgTypeContent", "Door forced" }, { "msgContent", "Door: forced" }, { "time", 1'700'000'000 - 100 },
        { "hasNotRead", true }, { "attachPics", plug } }));
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "a6" }, { "msgType", 1 }, { "msgSrcId", "dev-door" },
        { "msgTypeContent", "Door rung" }, { "msgContent", "Door: bell" }, { "time", 1'700'000'000 - 50 },
        { "hasNotRead", true }, { "attachPics", sealedText } }));
    cloud->messages().addMessage(kUid, Value::dict({ { "id", "a7" }, { "msgType", 1 }, { "msgSrcId", "dev-door" },
        { "msgTypeContent", "Door moved" }, { "msgContent", "Door: moved" }, { "time", 1'700'000'000 - 20 },
        { "hasNotRead", true }, { "attachPics", wrongKey } }));
    // The page is made from a model alone, without going through the centre. The source id in it
    // decides which alarms are listed, and so the three added above are found.
    JarvoSmartMessageListModel source;
    source.msgSrcId = "dev-door";
    source.msgTypeContent = "Door forced";
    auto detail = show(JVMessageCenterContentViewController::alarmDetail(source));
    ASSERT_TRUE(until([&] { return detail->state().messages().size() == 3; }));
    // The list's head and day heading scroll away, so the three pictured alarms share the screen.
    detail->tableView()->setContentOffset({ 0, JVMessageTableHeader::kHeight + JVMessageDaySectionHeader::kHeight });
    ASSERT_TRUE(until([&] { return shows("Door: forced") && shows("Door: bell"); }));
    // The plain picture and the opened sealed one both show; the wrong key's says it is sealed.
    ASSERT_TRUE(until([&] { return shownPictures(window, "message_picture").size() == 2 && shows("Sealed picture"); }));
    std::shared_ptr<UIImageView> opened;
    // The two shown pictures carry the same identifier. A width of 8 pixels picks the snapshot,
    // which was made that wide for this purpose.
    for (const auto& view : shownPictures(window, "message_picture"))
        if (view->image()->pixelWidth() == 8)
            opened = view;
    ASSERT_NE(opened, nullptr) << "the sealed snapshot opened";
    // Bits 8 to 15 of the pixel are its green. The snapshot was filled with a green of 0.6, and
    // 0.6 times 255 is 153; the tolerance of 2 leaves room for rounding. Checking the colour shows
    // that the opened bytes are the right picture and not just any picture.
    std::uint32_t pixel = opened->image()->pixelAt(3, 3);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 153, 2) << std::hex << pixel;
    // The same bytes are sealed a second time, and the new text must not contain the first one's @
    // and key. A key taken from the content, or one shared by all, would fail here.
    EXPECT_EQ(cloud->sealedPictures().add(snapshot).find(sealedText.substr(sealedText.find('@'))), std::string::npos)
        << "each sealed picture has its own key";

    // A tap opens the sealed picture in the photo browser, opened there too.
    ASSERT_TRUE(UITestDriver::tapView(*opened));
    settle();
    // The browser is presented over the navigation controller and not pushed, so it is found as
    // the presented page. If the root were no navigation controller the result would be null and
    // the next check would stop the test.
    auto nav = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    auto browser = std::dynamic_pointer_cast<JVPhotoBrowser>(nav ? nav->presentedViewController() : nullptr);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->count(), 1u);
    ASSERT_TRUE(until([&] {
        for (const auto& view : shownPictures(browser->view(), ""))
            if (view->image()->pixelWidth() == 8)
                return true;
        return false;
    })) << "the browser page shows the opened snapshot";
    browser->dismissViewControllerAnimated(false);
    settle();
}

// Covers the editor's model without any page. The days are seven characters, Sunday first, with 1
// for a chosen day, and at least one must stay chosen; saving also needs a device.
TEST(JVDNDEditorModel, DaysNeverRunOutAndTextsReadTheWeek)
{
    // A new period starts with all seven days. The loop takes days 0 to 5 away one by one, and for
    // day 6, by then the only one left, the toggle is refused, which leaves 0000001.
    JVDNDEditorModel period = JVDNDEditorModel::newPeriod();
    for (int day = 0; day < 7; ++day)
        period.toggleDay(day);
    EXPECT_EQ(period.loops, "0000001") << "the last day stays";
    EXPECT_FALSE(period.toggleDay(6));
    EXPECT_EQ(period.loops, "0000001");
    EXPECT_TRUE(period.toggleDay(1));
    EXPECT_EQ(period.loops, "0100001");
    EXPECT_FALSE(period.toggleDay(7)) << "no eighth day";
    EXPECT_EQ(JVDNDEditorModel::newPeriod().startTime, "23:00");
    EXPECT_EQ(JVDNDEditorModel::newPeriod().endTime, "07:00");
    EXPECT_FALSE(period.canSave()) << "no device yet";
    // The same call adds a device and takes it away again. With the list empty once more, the
    // period can no longer be saved.
    period.toggleDevice("dev-door");
    EXPECT_TRUE(period.canSave());
    period.toggleDevice("dev-door");
    EXPECT_FALSE(period.canSave());

    // Three patterns have a text of their own: all days, Monday to Friday, and Saturday with
    // Sunday. Others are listed day by day from Sunday on, so 1000010 reads sunday, friday. No
    // chosen day and an empty string both give an empty text.
    struct Case {
        const char* loops;
        const char* text;
    } cases[] = {
        { "1111111", "clock_timer_everyday" }, { "0111110", "clock_timer_weekday" }, { "1000001", "clock_timer_weekEND" },
        { "0101000", "monday, wednesday" }, { "1000010", "sunday, friday" }, { "1111100", "sunday, monday, tuesday, wednesday, thursday" },
        { "1100000", "sunday, monday" }, { "0100000", "monday" }, { "0000000", "" }, { "", "" },
        { "0111111", "monday, tuesday, wednesday, thursday, friday, saturday" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVDNDEditorModel::repeatText(c.loops), c.text) << c.loops;
    // An end later than the start stays on the same day. For 23:00 to 07:00 the end lies before
    // the start, so the period runs past midnight and the text gets the next-day mark.
    EXPECT_EQ(JVDNDEditorModel::rangeText("08:00", "09:30"), "08:00 - 09:30");
    EXPECT_EQ(JVDNDEditorModel::rangeText("23:00", "07:00"), "23:00 - 07:00 dnd_next_day");
}

// Walks one account through the whole life of its periods: one exists, a second is added through
// the editor and its two sub-pages, and the second is then changed. After each save the cloud's
// own list is compared too, so a page that only looks right is not enough.
TEST_F(MessageCenterScreens, DoNotDisturbPeriodsAreListedAddedAndChangedFromTheirPages)
{
    // The page texts tapped and compared below are English, so the locale is set before any page
    // is built.
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    // The first period is written through the service, ahead of the pages, so the list has
    // something to show when it opens. A result that counts as true would mean that the service
    // failed.
    ASSERT_FALSE(run([&](auto done, auto failed) {
        JVDNDService::addDNDWithStartTime("23:00", "07:00", { "dev-door" }, "0111110", done, failed);
    }));
    auto settings = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return shows("Do-not-disturb periods"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Do-not-disturb periods"));
    ASSERT_TRUE(until([&] {
        return shows("23:00-next day 07:00") && UITestDriver::findViewWithAccessibilityIdentifier("dnd_master_switch");
    }));
    EXPECT_TRUE(shows("Weekdays"));
    EXPECT_TRUE(shows("1 device"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "dnd_list"));

    // A new period: the window only, Saturday and Sunday, 08:00 to 09:00.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Add a period"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController()) != nullptr; }));
    auto editor = std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController());
    EXPECT_TRUE(editor->navigationController()->presentingViewController()) << "the editor comes up over the list";
    ASSERT_TRUE(until([&] { return shows("Devices") && shows("Repeat") && shows("Every day"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Repeat"));
    ASSERT_TRUE(until([&] { return shows("Mon") && shows("Sat"); }));
    // A new period has all days, so unticking Monday to Friday turns 1111111 into 1000001, Sunday
    // and Saturday. Each tap settles before the next, as the page shows every change at once.
    for (const char* day : { "Mon", "Tue", "Wed", "Thu", "Fri" }) {
        ASSERT_TRUE(UITestDriver::tapViewWithText(day)) << day;
        settle();
    }
    EXPECT_EQ(editor->model().loops, "1000001") << "each day reaches the editor at once";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "dnd_week"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    ASSERT_TRUE(until([&] { return shows("Weekends"); })) << "the repeat row reads the new days";
    // Both wheels are turned before Save, and the model is read afterwards. The wheels write into
    // the editor's model directly, without a step to confirm them.
    ASSERT_TRUE(turnWheel("info_choose_time_start", "08:00"));
    ASSERT_TRUE(turnWheel("info_choose_time_end", "09:00"));
    settle();
    EXPECT_EQ(editor->model().startTime, "08:00");
    EXPECT_EQ(editor->model().endTime, "09:00");
    // The days and times are set but no device is, so the save must stop in the page with a word
    // about it. The cloud still holds one period, the one made at the start.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    ASSERT_TRUE(until([&] { return shows("Choose at least one device"); })) << "no device chosen";
    EXPECT_EQ(cloud->dnd().periodsOf(kUid).size(), 1u) << "nothing was sent";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Devices"));
    ASSERT_TRUE(until([&] { return shows("Window") && shows("Door"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Window"));
    settle();
    // The device is in the editor's model while its page is still open. Going back is therefore
    // only a way to the editor and no confirmation, just as with the days.
    EXPECT_EQ(editor->model().devIds, (std::vector<std::string> { "dev-window" }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "dnd_devices"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    ASSERT_TRUE(until([&] { return shows("Repeat"); }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kScreenReferences, "dnd_editor"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    // Waits on the cloud's list and not on the page, then reads index 1: the first period keeps
    // its place and the new one comes after it.
    ASSERT_TRUE(until([&] { return cloud->dnd().periodsOf(kUid).size() == 2; }));
    auto added = cloud->dnd().periodsOf(kUid)[1];
    EXPECT_EQ(added.startTime, "08:00");
    EXPECT_EQ(added.endTime, "09:00");
    EXPECT_EQ(added.loops, "1000001");
    EXPECT_EQ(added.devIds, (std::vector<std::string> { "dev-window" }));
    ASSERT_TRUE(until([&] { return shows("08:00-09:00") && shows("Weekends"); })) << "back on the list, read anew";

    // An existing period opens with its own days and devices and is changed, not added.
    ASSERT_TRUE(UITestDriver::tapViewWithText("08:00-09:00"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController()) != nullptr; }));
    editor = std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController());
    // The editor is the same class for adding and for changing, and this flag tells which of the
    // two a save will do. With the wrong one, the save below would leave three periods.
    EXPECT_TRUE(editor->isModifyTimer());
    ASSERT_TRUE(until([&] { return shows("Weekends") && shows("Add a period"); })) << "the same title for a change";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Devices"));
    ASSERT_TRUE(until([&] { return shows("Door"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    ASSERT_TRUE(until([&] { return shows("Repeat"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    // The count must stay at 2 while the second period's devices grow to 2. Either condition alone
    // could hold by mistake: the count already before the save, the devices in a third period.
    ASSERT_TRUE(until([&] { return cloud->dnd().periodsOf(kUid).size() == 2 && cloud->dnd().periodsOf(kUid)[1].devIds.size() == 2; }));
    EXPECT_EQ(cloud->dnd().periodsOf(kUid)[1].devIds, (std::vector<std::string> { "dev-window", "dev-door" }))
        << "a ticked device comes after those given";
    ASSERT_TRUE(until([&] { return shows("2 devices"); }));
}

// Checks each tap from both ends: what the page reports to its delegate and what it tells the
// user. A tap that would leave no day must report nothing and show a word instead.
TEST_F(MessageCenterScreens, TheWeekPageKeepsTheLastDayWithAWord)
{
    struct Recorder : JVMessageDNDSelectWeekDeleage {
        std::vector<std::string> reports;
        void loopsChanged(const std::string& loops) override { reports.push_back(loops); }
    };
    // The tap is a position in the loops string. 0000010 is Friday alone, so a tap on position 5
    // would empty it and no report is expected; a tap on position 1 adds Monday and reports
    // 0100010.
    struct Case {
        const char* loops;
        int tap;
        std::optional<std::string> report;
    } cases[] = {
        { "1111111", 0, "0111111" },
        { "0000010", 5, std::nullopt },
        { "0000010", 1, "0100010" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loops) + " tap " + std::to_string(c.tap));
        auto recorder = std::make_shared<Recorder>();
        auto page = std::make_shared<JVMessageDNDSelectWeekViewController>();
        page->setLoops(c.loops);
        page->setDelegate(recorder);
        show(page);
        ASSERT_TRUE(until([&] { return shows("Sat"); }));
        // Counts the ticked cells over the whole view tree and compares them with the ones in the
        // seven characters, so the page's first look is checked before the tap changes it.
        long ticked = 0;
        std::function<void(const std::shared_ptr<UIView>&)> count = [&](const std::shared_ptr<UIView>& view) {
            if (auto cell = std::dynamic_pointer_cast<JVMessageItemSelectCell>(view); cell && cell->isTicked())
                ++ticked;
            for (const auto& sub : view->subviews())
                count(sub);
        };
        count(page->view());
        EXPECT_EQ(ticked, std::count(c.loops, c.loops + 7, '1'));
        // The names stand in the order of the string's positions, Sunday first, so one index picks
        // both the day to tap and the character it changes.
        const char* names[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
        ASSERT_TRUE(UITestDriver::tapViewWithText(names[c.tap]));
        settle();
        if (c.report) {
            EXPECT_EQ(recorder->reports, std::vector<std::string> { *c.report });
            EXPECT_FALSE(shows("Choose at least one day"));
        } else {
            EXPECT_TRUE(recorder->reports.empty());
            EXPECT_TRUE(until([&] { return shows("Choose at least one day"); }));
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            settle();
        }
    }
}

// Starts with two chosen devices, one of which is in no home, and follows the lists the page
// reports. A device the page cannot show must not get lost when another one is ticked. A second
// page then has its read refused.
TEST_F(MessageCenterScreens, TheDevicePageGroupsByHomeAndSaysWhenThereAreNoDevices)
{
    struct Recorder : JVMessageDNDSelectDeviceDelegate {
        std::vector<std::vector<std::string>> reports;
        void devicesChanged(const std::vector<std::string>& devIds) override { reports.push_back(devIds); }
    };
    auto recorder = std::make_shared<Recorder>();
    auto page = std::make_shared<JVMessageDNDSelectDeviceViewController>();
    // A device no home lists stays chosen.
    page->setDevIds({ "dev-gone", "dev-door" });
    page->setDelegate(recorder);
    show(page);
    // loaded() also becomes true when the read failed, as the end of this test shows, so the wait
    // asks for a device's row as well.
    ASSERT_TRUE(until([&] { return page->loaded() && shows("Window"); }));
    ASSERT_FALSE(page->homeDeviceArray().empty());
    EXPECT_TRUE(shows(page->homeDeviceArray()[0].locationName.c_str())) << "the home's name heads its devices";
    auto table = std::dynamic_pointer_cast<UITableView>(UITestDriver::findViewWithAccessibilityIdentifier("dnd_devices"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tableDelegate()->tableView_heightForHeaderInSection(*table, 0),
        std::optional(JVMessageDNDSelectDeviceViewController::kFirstHeaderHeight));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Window"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door"));
    settle();
    ASSERT_EQ(recorder->reports.size(), 2u);
    // A newly ticked device goes to the end and an unticked one is taken out, while the rest keep
    // their order. dev-gone is in both reports although it has no row that could be tapped.
    EXPECT_EQ(recorder->reports[0], (std::vector<std::string> { "dev-gone", "dev-door", "dev-window" }));
    EXPECT_EQ(recorder->reports[1], (std::vector<std::string> { "dev-gone", "dev-window" }));

    // The first page is taken out of the window and the run loop emptied before the fault is set,
    // so the refusal can only meet the read of the new page.
    window->setRootViewController(nullptr);
    NSRunLoop::runUntilIdle();
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.alarm.nodisturb.devices", "SYSTEM_ERROR", "busy"));
    auto failed = std::make_shared<JVMessageDNDSelectDeviceViewController>();
    show(failed);
    ASSERT_TRUE(until([&] { return failed->loaded() && shows("No devices"); })) << "a failed read shows the empty view";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "busy");
}

// A cloud that lists no device for the account: the empty view says so,
// and no error is shown.
TEST_F(MessageCenterScreens, AnEmptyDeviceAnswerShowsTheEmptyViewWithItsText)
{
    // The two devices are removed from the cloud before the page opens. Its read then succeeds and
    // is answered with an empty list, which is a different case from a read that fails.
    for (const char* devId : { "dev-door", "dev-window" })
        ASSERT_TRUE(cloud->store().removeDevice(devId));
    auto page = show(std::make_shared<JVMessageDNDSelectDeviceViewController>());
    ASSERT_TRUE(until([&] { return page->loaded(); }));
    settle();
    // Exactly one read: an empty answer is taken as an answer and not asked for again. The same
    // empty view follows a failed read, so the missing error text at the end is what tells the two
    // apart.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.alarm.nodisturb.devices"), 1u);
    EXPECT_TRUE(page->homeDeviceArray().empty());
    auto empty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*page->view()));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->title(), jv_localized("devicelist_nodevice"));
    EXPECT_TRUE(shows("No devices"));
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "an empty answer is no failure";
}

namespace {

// Three of the reads the settings page makes when it opens: this phone's pushes, whether the
// periods apply, and the periods themselves. The tests below make them fail one by one or
// together.
constexpr const char* kMasterRead = "jarvo.m.device.push.status.get";
constexpr const char* kInForceRead = "jarvo.m.device.alarm.nodisturb.status";
constexpr const char* kPeriodsRead = "jarvo.m.device.alarm.nodisturb.list";

} // namespace

// The opening reads' failures are shown once per code, in the order they
// came: three of one code are one alert; A, B, A are three; A, A, B two.
// The last failure's answer waits until the other reads are in.
TEST_F(MessageCenterScreens, TheOpeningReadsShowTheirErrorsOncePerCode)
{
    // One read's failure: the call it hits, the code by which errors are compared, and the text
    // its alert shows. The texts differ even where the codes are equal, so an alert can be traced
    // to its read.
    struct Failure {
        const char* api;
        const char* code;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Failure> failures;
        std::size_t shown;
    };
    // With codes A, A, B the first two make one alert and the third another, so two are shown. In
    // A, B, A each differs from the one before it, and all three are shown.
    const std::vector<Case> cases {
        { "one code", { { kMasterRead, "SYSTEM_ERROR", "one" }, { kInForceRead, "SYSTEM_ERROR", "two" },
                          { kPeriodsRead, "SYSTEM_ERROR", "three" } }, 1 },
        { "A B A", { { kMasterRead, "SYSTEM_ERROR", "one" }, { kInForceRead, "IS_EXISTS", "two" },
                       { kPeriodsRead, "SYSTEM_ERROR", "three" } }, 3 },
        { "A A B", { { kMasterRead, "SYSTEM_ERROR", "one" }, { kInForceRead, "SYSTEM_ERROR", "two" },
                       { kPeriodsRead, "IS_EXISTS", "three" } }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : c.failures)
            cloud->injectFault(CloudFault::serverError(f.api, f.code, f.text));
        // The last read now has both a refusal and a hold. The two add up: the call waits in the
        // cloud and fails once it is released.
        cloud->injectFault(CloudFault::make(c.failures.back().api, CloudFault::Kind::Hold));
        auto page = std::make_shared<JVMessageSettingViewController>();
        window->setRootViewController(JVNavigationController::initWithRootViewController(page));
        // One held call and one call in flight together mean that the other reads have been
        // answered and only the held one is open. Checking earlier could find no error merely
        // because none had arrived yet.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1 && JarvoApi::callsInFlight() == 1; }, 30));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "nothing before every read is in";
        cloud->releaseHeld();
        ASSERT_TRUE(until([&] { return JarvoApi::callsInFlight() == 0; }));
        settle();
        EXPECT_FALSE(JVProgressHUD::HUDForView(page->view()));
        auto titles = closeAlerts();
        EXPECT_EQ(titles.size(), c.shown);
        // Sorting brings equal titles next to each other, which std::unique needs to find them. It
        // also makes the comparison below independent of the order in which the alerts were
        // closed.
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(std::unique(titles.begin(), titles.end()), titles.end()) << "each alert once";
        if (c.shown == c.failures.size()) {
            // The titles are in alphabetical order after the sort, which puts three before two.
            EXPECT_EQ(titles, (std::vector<std::string> { "one", "three", "two" }));
        }
        // In the case A A B the alert for A may carry the text of either read, so only the text of
        // B, three, can be asked for by name.
        if (c.failures.back().code != std::string(c.failures.front().code)) {
            EXPECT_NE(std::find(titles.begin(), titles.end(), "three"), titles.end()) << "the other code is shown";
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // The page goes before the next case sets its faults. A page left in the window could
        // still make calls and use up a fault meant for the next one.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
    }
}

// A failed read of this phone's pushes leaves its row alone, off and
// disabled, and shows the error.
TEST_F(MessageCenterScreens, AFailedMasterReadLeavesOnlyTheMasterRowAndShowsItsError)
{
    cloud->injectFault(CloudFault::serverError(kMasterRead, "SYSTEM_ERROR", "busy"));
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    settle();
    EXPECT_EQ(page->stateOf("message_push_phone"), std::nullopt);
    // Shows that the other reads did succeed. The rows missing below are therefore left out
    // because of the failed master read and not because their own states are unknown.
    EXPECT_TRUE(page->stateOf("message_push_alarm").has_value()) << "the other reads answered";
    auto table = page->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(shows(jv_localized("jv_message_push_enable").c_str()));
    EXPECT_FALSE(shows(jv_localized("jv_message_alarm_enable").c_str()));
    auto cell = std::dynamic_pointer_cast<JVMessageSettingSwitchCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    // An unknown state is drawn as off and disabled, so there is no switch to flip from a state
    // nobody knows.
    EXPECT_FALSE(cell->switchView()->isOn());
    EXPECT_FALSE(cell->switchView()->isEnabled());
    EXPECT_FALSE(JVProgressHUD::HUDForView(page->view()));
}

// A failed read of the periods leaves their summary empty, and a tap then
// pushes their list at once; read well, no period would open the editor.
TEST_F(MessageCenterScreens, AFailedPeriodsReadLeavesTheSummaryEmptyAndATapPushesTheList)
{
    // The account must have no period here. A read that worked would give 0, and the tap would
    // open the editor; only with an empty account can the two outcomes be told apart.
    ASSERT_TRUE(cloud->dnd().periodsOf(kUid).empty());
    cloud->injectFault(CloudFault::serverError(kPeriodsRead, "SYSTEM_ERROR", "busy"));
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "busy"; }));
    settle();
    // -1 means that the periods are not known, while 0 means that there are none. The summary
    // keeps the two apart as well: an empty text here, the word for none at 0.
    EXPECT_EQ(page->dndCount(), -1);
    auto summary = std::dynamic_pointer_cast<JVMCSettingInfoCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("message_dnd_schedule"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->detailLabel()->text(), "");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_dnd_schedule"));
    // The wait accepts the list and the editor alike. If the wrong one opened, the checks below
    // would say so, where a wait for the list alone would merely run out.
    ASSERT_TRUE(until([&] {
        auto top = JV_TopViewController();
        return std::dynamic_pointer_cast<JVMessageDNDListViewController>(top) || std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(top);
    }));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVMessageDNDListViewController>(JV_TopViewController())) << "the list, not the editor";
    EXPECT_FALSE(page->navigationController()->presentedViewController()) << "no editor over the list";
    // Two pages: the settings and the list pushed over them.
    EXPECT_EQ(page->navigationController()->viewControllers().size(), 2u);
}

// Checks two static rules of the settings page directly, without window or cloud: the text for the
// periods' row, and which errors of the opening reads are shown.
TEST(JVPushSettingRules, TheSummaryAndTheErrorFilter)
{
    using Page = JVMessageSettingViewController;
    struct Summary {
        long count;
        std::optional<bool> enabled;
        const char* text;
    };
    // An unknown count gives no text whatever the switch says. With 0 periods the text is the one
    // for none, even if the switch is unknown. With 2 periods the switch decides between on and
    // off, and an unknown switch gives no text.
    for (const auto& c : { Summary { -1, true, "" }, Summary { 0, std::nullopt, "jv_message_alarm_dnd_schedule_none" },
             Summary { 0, true, "jv_message_alarm_dnd_schedule_none" }, Summary { 2, true, "jv_message_alarm_dnd_schedule_on" },
             Summary { 2, false, "jv_message_alarm_dnd_schedule_off" }, Summary { 2, std::nullopt, "" } }) {
        SCOPED_TRACE(std::to_string(c.count));
        EXPECT_EQ(Page::dndSummary(c.count, c.enabled), c.text);
    }
    // Turns codes into errors of one domain, runs them through the page's filter and returns the
    // codes that are left, so each rule below reads as a list in and a list out.
    auto codes = [](std::vector<long> in) {
        std::vector<NSError> errors;
        for (long c : in)
            errors.push_back(NSError::errorWithDomain("t", c, std::to_string(c)));
        std::vector<long> out;
        for (const auto& e : Page::filterSameErrorFromErrors(errors))
            out.push_back(e.code());
        return out;
    };
    // The filter is not a plain removal of duplicates: 5, 5, 5 becomes a single 5, but 5, 7, 5 and
    // 5, 7, 7 both pass through whole. A change to the filter must keep all four results.
    EXPECT_EQ(codes({}), std::vector<long> {});
    EXPECT_EQ(codes({ 5, 5, 5 }), std::vector<long> { 5 });
    EXPECT_EQ(codes({ 5, 7, 5 }), (std::vector<long> { 5, 7, 5 })) << "a code kept again once another was kept";
    EXPECT_EQ(codes({ 5, 7, 7 }), (std::vector<long> { 5, 7, 7 }));
}

// First checks which rows depend on which switch, then follows the row of the periods into the
// editor, through a save, and back. The settings page stays underneath all the while and must know
// the result when it is shown again.
TEST_F(MessageCenterScreens, ThePhonesSwitchOffHidesTheOtherRowsAndNoticesOffHideMore)
{
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    // Both switches must be known and the periods read, for which the count leaves -1. Only then
    // do the rows and the word None have their final form.
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_phone") && page->stateOf("message_push_notice")
                                && page->dndCount() >= 0; }));
    EXPECT_TRUE(shows("More"));
    EXPECT_TRUE(shows("None")) << "no period yet";
    page->flip("message_push_notice", false);
    ASSERT_TRUE(until([&] { return !shows("More"); }));
    page->flip("message_push_phone", false);
    settle();
    EXPECT_FALSE(shows("Do-not-disturb periods"));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("message_push_alarm")));
    page->flip("message_push_phone", true);
    ASSERT_TRUE(until([&] { return shows("Do-not-disturb periods"); }));

    // With no period the editor opens first, over the list.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Do-not-disturb periods"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController()) != nullptr; }));
    // The editor is presented over the navigation controller while the list is on its stack. So
    // the list is the controller's top page, although the editor is the top page of the screen.
    auto nav = page->navigationController();
    ASSERT_TRUE(nav);
    auto under = std::dynamic_pointer_cast<JVMessageDNDListViewController>(nav->topViewController());
    EXPECT_TRUE(under) << "the list waits under it";
    auto opened = std::dynamic_pointer_cast<JVMessageDNDAddTimerViewController>(JV_TopViewController());
    ASSERT_TRUE(opened);
    // The delegate is held as an interface pointer, so the list is converted to that interface
    // before the two are compared.
    EXPECT_EQ(opened->delegate(), std::static_pointer_cast<JVMessageDNDAddTimerDelegate>(under)) << "the list hears the save";
    ASSERT_TRUE(until([&] { return shows("Devices"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Devices"));
    ASSERT_TRUE(until([&] { return shows("Door"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    ASSERT_TRUE(until([&] { return shows("Repeat"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Save"));
    ASSERT_TRUE(until([&] { return cloud->dnd().periodsOf(kUid).size() == 1; }));
    ASSERT_TRUE(until([&] { return !nav->presentedViewController() && shows("23:00-next day 07:00"); }))
        << "the editor goes and the list shows the new period";
    EXPECT_EQ(cloud->dnd().periodsOf(kUid)[0].startTime, "23:00");

    // The page under the list follows what the list did, without a new read.
    EXPECT_EQ(page->dndCount(), 1);
    auto list = std::dynamic_pointer_cast<JVMessageDNDListViewController>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->dndOpen().has_value(); }));
    // The state is read first and then turned to its opposite, so the test does not depend on how
    // the account starts. If the periods were in force, the summary must end as Off, otherwise as
    // On.
    const bool open = *list->dndOpen();
    list->setDNDOpen(!open);
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_nodisturb") == std::optional(!open); }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jv_back"));
    ASSERT_TRUE(until([&] { return shows(open ? "Off" : "On"); })) << "the summary reads the new state";
    EXPECT_FALSE(shows("None"));
}

// Notices turned off keep the "More" row while the cloud has the write;
// a refused write leaves it, a taken one removes it.
TEST_F(MessageCenterScreens, NoticesTurnedOffKeepMoreUntilTheCloudTookThem)
{
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_phone") == std::optional<bool>(true)
                                && page->stateOf("message_push_notice") == std::optional<bool>(true); }));
    ASSERT_TRUE(shows("More"));
    const char* write = "jarvo.m.msg.notice.switch.setting";

    cloud->injectFault(CloudFault::make(write, CloudFault::Kind::Hold));
    page->flip("message_push_notice", false);
    // The clock stays while the write is held in the cloud.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30));
    // The write is held, and the loop runs until it has nothing left to do, so a row that was
    // removed too early would already be gone when the next lines look.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->stateOf("message_push_notice"), std::optional<bool>(false)) << "the switch shows at once";
    EXPECT_TRUE(shows("More")) << "not before the cloud answered";
    // Set while the write is held, so this refusal becomes the held write's answer on release. The
    // switch then goes back to on, and the row has been there all the time.
    cloud->injectFault(CloudFault::serverError(write, "SYSTEM_ERROR", "busy"));
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_notice") == std::optional<bool>(true); }));
    settle();
    EXPECT_TRUE(shows("More")) << "a refused write leaves it";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Counted from here, as the refused write may already be in the number. The second flip meets
    // no fault and is taken.
    std::size_t writes = cloud->receivedCount(write);
    page->flip("message_push_notice", false);
    ASSERT_TRUE(until([&] { return cloud->receivedCount(write) == writes + 1; }));
    ASSERT_TRUE(until([&] { return !shows("More"); })) << "gone once the cloud took it";
    page->flip("message_push_notice", true);
    ASSERT_TRUE(until([&] { return shows("More"); }));
}

namespace {

// A brand's word on the "More" row; nullopt answers as a service that does
// not answer that question.
class MessageCenterBrandConfig : public NSObject, public JVMessageCenterModuleConfigProtocol {
    JV_CLASS(MessageCenterBrandConfig, NSObject)
public:
    // Static, because the framework makes the object from its class name and the test cannot reach
    // it. The value has to be set before the page that asks for it is shown.
    static inline std::optional<bool> showMore;
    std::optional<bool> showMoreEnter() override { return showMore; }
};
JV_REGISTER_CLASS(MessageCenterBrandConfig);

} // namespace

// Runs the four answers a brand can give and looks for the row in each. Only a service that says
// false removes it; without a service, or with one that gives no answer, the row stays.
TEST_F(MessageCenterScreens, ABrandMayLeaveTheMorePushSettingsOut)
{
    NSLocale::setCurrentLocaleIdentifier("en_GB");
    // The registry outlives the test, and a service left in it would decide about the row in other
    // tests. The destructor removes it also when a failed ASSERT ends the test early.
    struct Unregister {
        ~Unregister() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVMessageCenterModuleConfigProtocol::kProtocolName); }
    } unregister;
    struct Case {
        const char* name;
        bool registered;
        std::optional<bool> show;
        bool shown;
    };
    for (const Case& c : { Case { "no service", false, std::nullopt, true }, Case { "a service that does not answer", true, std::nullopt, true },
             Case { "a service that shows it", true, true, true }, Case { "a service that leaves it out", true, false, false } }) {
        SCOPED_TRACE(c.name);
        // Each case starts without the service, so the registration made for the case before
        // cannot answer for it.
        JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVMessageCenterModuleConfigProtocol::kProtocolName);
        if (c.registered)
            JVModule::registService(MessageCenterBrandConfig::kClassName, JVMessageCenterModuleConfigProtocol::kProtocolName);
        MessageCenterBrandConfig::showMore = c.show;
        auto page = show(std::make_shared<JVMessageSettingViewController>());
        ASSERT_TRUE(until([&] { return page->stateOf("message_push_phone") == std::optional<bool>(true)
                                    && page->stateOf("message_push_notice") == std::optional<bool>(true); }));
        settle();
        EXPECT_EQ(shows("More"), c.shown);
        EXPECT_TRUE(shows(jv_localized("jv_message_notice_enable").c_str())) << "the notices' own row stays";
    }
}

namespace {

// Counts how often the app asks the splash to renew its marketing switch. The other methods give
// the quietest answer they can, so no splash comes up during the test.
class SplashRecorder : public NSObject, public JVSplashProtocol {
    JV_CLASS(SplashRecorder, NSObject)
public:
    bool enableSplash() override { return false; }
    std::shared_ptr<UIViewController> splashViewController() override { return nullptr; }
    bool isShowing() const override { return false; }
    void setFinishTask(std::function<void()>) override { }
    void refreshMarketingSplashSwitch() override { ++refreshes(); }
    // Returns a reference to a static counter. The test can thus reset it by assignment and read
    // it without having the object, which is registered by class name only.
    static int& refreshes()
    {
        static int count = 0;
        return count;
    }
};
JV_REGISTER_CLASS(SplashRecorder);

} // namespace

// Tells apart the writes that concern the splash from those that do not: the family switch renews
// nothing, while the notice switch, this phone's switch and the marketing switch of the further
// page each renew once. A refused write does not count.
TEST_F(MessageCenterScreens, AWrittenPhoneOrNoticeSwitchLetsTheSplashRenewItsMarketingSwitch)
{
    SplashRecorder::refreshes() = 0;
    JVModule::registService(SplashRecorder::kClassName, JVSplashProtocol::kProtocolName);
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_notice") && page->stateOf("message_push_family"); }));
    // refreshes is the running total after the step and not the number for the step itself, so the
    // order of the cases matters: 0 after the family switch, 1 after the notices, 2 after this
    // phone's.
    struct Case {
        const char* key;
        bool on;
        int refreshes;
    };
    for (const auto& c : { Case { "message_push_family", true, 0 }, Case { "message_push_notice", false, 1 },
             Case { "message_push_phone", false, 2 } }) {
        SCOPED_TRACE(c.key);
        // The switches are written by different calls, so the total of all received calls is used
        // to see that a write arrived. The settle then lets its answer reach the page, which is
        // when a renewal would follow.
        std::size_t before = cloud->received().size();
        page->flip(c.key, c.on);
        ASSERT_TRUE(until([&] { return cloud->received().size() > before; }));
        settle();
        EXPECT_EQ(SplashRecorder::refreshes(), c.refreshes);
    }
    // A refused write renews nothing.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.push.status.switch", "SYSTEM_ERROR", "busy"));
    page->flip("message_push_phone", true);
    // A renewal must not come here, so there is no event to wait for. The settle gives it time,
    // and the total must still be 2.
    settle(2);
    EXPECT_EQ(SplashRecorder::refreshes(), 2);

    // Marketing pushes turned off on the more page: the splash stops
    // offering marketing at once, not at the next sign-in.
    auto more = show(std::make_shared<JVMCMoreSettingVC>());
    ASSERT_TRUE(until([&] { return more->stateOf("jv_message_more_other_push").has_value(); }));
    // The same call was already used by two of the cases above, so the wait compares with the
    // number from before the flip.
    std::size_t before = cloud->receivedCount("jarvo.m.msg.notice.switch.setting");
    more->flip("jv_message_more_other_push", false);
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.notice.switch.setting") > before; }));
    settle();
    // Two from the settings page and one from here. The refused write in between added nothing.
    EXPECT_EQ(SplashRecorder::refreshes(), 3);
    JVModule::moduleService()->unregistServiceOfProtocol(JVSplashProtocol::kProtocolName);
}

// Two phones share one account, and the other one changes a setting while this page is open. The
// page cannot know of it until it asks again, and turning the alarms on is the moment at which it
// does.
TEST_F(MessageCenterScreens, DeviceAlarmsTurnedOnReadTheDoNotDisturbStateAgain)
{
    // The periods are switched off in the cloud before the page opens, so the page starts from a
    // known false and the later true can only come from a new read.
    ASSERT_FALSE(call("jarvo.m.device.alarm.nodisturb.setting", Value::dict({ { "open", false } })).error);
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_alarm") && page->stateOf("message_push_nodisturb"); }));
    EXPECT_EQ(page->stateOf("message_push_nodisturb"), std::optional<bool>(false));
    page->flip("message_push_alarm", false);
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_alarm") == std::optional<bool>(false); }));
    settle();

    // Meanwhile another phone of the account put the periods in force.
    ASSERT_FALSE(call("jarvo.m.device.alarm.nodisturb.setting", Value::dict({ { "open", true } })).error);
    // Counted after the other phone's change and right before the flip, so the one further read
    // belongs to the flip.
    std::size_t reads = cloud->receivedCount("jarvo.m.device.alarm.nodisturb.status");
    page->flip("message_push_alarm", true);
    ASSERT_TRUE(until([&] { return page->stateOf("message_push_nodisturb") == std::optional<bool>(true); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.alarm.nodisturb.status"), reads + 1);
}

namespace {

// Hears a switch cell's flips, with the state the cell then shows.
struct SwitchListener : JVMessageSettingSwitchCellDelegate {
    // The cell's text is taken at the moment of the call. That makes the order visible: if the
    // cell told its delegate before changing its text, the old text would be kept here.
    void switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell) override
    {
        heard.push_back(cell.switchIsOn());
        details.push_back(cell.detailLabel()->text());
    }
    // The two lists grow together, so equal positions belong to the same flip.
    std::vector<bool> heard;
    std::vector<std::string> details;
};

} // namespace

// Gives the cell its look through a row model, as the table does, then flips the switch and reads
// both the text and what the listener heard. The same cell is then given a second row, to see that
// nothing of the first one stays.
TEST(JVMessageSettingSwitchCell, TheDetailFollowsTheSwitchAndTheRowSetsItsLook)
{
    // The first pair is what the row gives, the second what is to be shown. An empty text for off
    // falls back to the one for on, so Quiet with an empty off text shows Quiet in both states.
    struct Case {
        const char* on;
        const char* off;
        const char* shownOn;
        const char* shownOff;
    };
    for (const auto& c : { Case { "Every day", "Never", "Every day", "Never" }, Case { "Quiet", "", "Quiet", "Quiet" },
             Case { "", "", "", "" } }) {
        SCOPED_TRACE(c.on);
        auto cell = std::make_shared<JVMessageSettingSwitchCell>();
        cell->initView();
        auto listener = std::make_shared<SwitchListener>();
        JVMessageSettingSwitchCell::Row row { "Alarms", true, true, listener, c.on, c.off, 0.5 };
        auto item = std::make_shared<JVTableViewCellItem>();
        item->setRawModel(row);
        // Setting the item is followed by cellWillAppear, which puts the row's values into the
        // views. The checks come after both.
        cell->setItem(item);
        cell->cellWillAppear();
        EXPECT_EQ(cell->delegate(), listener) << "the row names the cell's delegate";
        // One name whatever the row's words or the language.
        EXPECT_EQ(cell->switchView()->accessibilityIdentifier(), "message_push");
        EXPECT_EQ(cell->detailLabel()->text(), c.shownOn);
        EXPECT_NEAR(cell->switchView()->alpha(), 0.5, 1e-6);
        cell->switchView()->setOn(false);
        // Setting the switch in code sends no event, as with any UIKit control. The event is sent
        // by hand, so the cell sees what a finger would cause.
        cell->switchView()->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_EQ(cell->detailLabel()->text(), c.shownOff);
        EXPECT_EQ(listener->heard, std::vector<bool> { false });
        EXPECT_EQ(listener->details, std::vector<std::string> { c.shownOff }) << "shown before the delegate hears of it";

        // Reused for a row without a listener, the cell tells no one.
        item->setRawModel(JVMessageSettingSwitchCell::Row { "Family", true, true, {}, c.on, c.off, 1 });
        // The item is the same and only its row has been replaced, so appearing again must apply
        // everything anew. That includes the missing listener: a delegate kept from the earlier
        // row would hear flips of a row that is not its own.
        cell->cellWillAppear();
        EXPECT_EQ(cell->delegate(), nullptr);
        cell->switchView()->setOn(false);
        cell->switchView()->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_EQ(listener->heard, std::vector<bool> { false });
    }
}

// The cell's own setters: the switch moves only from the other state, a
// detail text shows at once only in its state, and a flip tells the
// delegate set on the cell.
TEST(JVMessageSettingSwitchCell, ItsSettersAndDelegateFollowTheSwitchsState)
{
    std::vector<std::string> heard;
    // Writes into a list owned by the test and not into itself, so the list can still be read
    // after the listener has been destroyed further down.
    struct Listener : JVMessageSettingSwitchCellDelegate {
        explicit Listener(std::vector<std::string>& h) : heard(h) {}
        void switchCellStatusDidChanged(JVMessageSettingSwitchCell& cell) override
        {
            heard.push_back(std::string("delegate ") + (cell.switchIsOn() ? "on" : "off"));
        }
        std::vector<std::string>& heard;
    };
    auto listener = std::make_shared<Listener>(heard);
    auto cell = std::make_shared<JVMessageSettingSwitchCell>();
    cell->initView();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setRawModel(JVMessageSettingSwitchCell::Row { "Alarms", false, true, {}, "Every day", "Never", 1 });
    cell->setItem(item);
    cell->cellWillAppear();
    // Set after cellWillAppear on purpose. The row names no listener, and applying it sets the
    // cell's delegate to none, so an earlier call would be undone.
    cell->setDelegate(listener);
    EXPECT_FALSE(cell->switchIsOn());
    EXPECT_EQ(cell->detailLabel()->text(), "Never");

    cell->setDetailForOn("Weekdays");
    EXPECT_EQ(cell->detailLabel()->text(), "Never") << "the on text waits for the on state";
    cell->setDetailForOff("Not at all");
    EXPECT_EQ(cell->detailLabel()->text(), "Not at all");
    cell->setSwitchIsOn(true);
    EXPECT_TRUE(cell->switchIsOn());
    EXPECT_EQ(cell->detailLabel()->text(), "Weekdays");
    // A text the cell would never set itself. If setting the switch to the state it already has
    // went through the whole update, Weekdays would be back; as long as stale stays, nothing was
    // touched.
    cell->detailLabel()->setText("stale");
    cell->setSwitchIsOn(true);
    EXPECT_EQ(cell->detailLabel()->text(), "stale") << "already on: nothing moves";
    EXPECT_TRUE(heard.empty()) << "setting the switch is not a flip";

    cell->setAlphaValue(0.1);
    EXPECT_NEAR(cell->switchView()->alpha(), 0.1, 1e-6);
    EXPECT_NEAR(cell->alphaValue(), 0.1, 1e-6);

    cell->switchView()->setOn(false);
    cell->switchView()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(cell->detailLabel()->text(), "Not at all");
    EXPECT_EQ(heard, (std::vector<std::string> { "delegate off" }));
    // This was the only strong reference, so the listener is destroyed here. The cell must hold
    // its delegate weakly: the next flip still changes the text but finds nobody to tell, and the
    // list keeps its single entry.
    listener.reset();
    cell->switchView()->setOn(true);
    cell->switchView()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(cell->detailLabel()->text(), "Weekdays");
    EXPECT_EQ(heard, (std::vector<std::string> { "delegate off" })) << "a gone delegate is not told";
}

// The switch is the cell's accessory: a plain view as tall as the switch and
// 8 points wider, the switch at its right edge, centred; laid out at the
// row's right, with the detail text ending where the accessory begins.
TEST(JVMessageSettingSwitchCell, TheSwitchSitsInTheCellsAccessoryView)
{
    auto cell = std::make_shared<JVMessageSettingSwitchCell>();
    cell->initView();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setRawModel(JVMessageSettingSwitchCell::Row { "Alarms", true, true, {}, "Every day", "", 1 });
    cell->setItem(item);
    cell->cellWillAppear();
    auto accessory = cell->accessoryView();
    ASSERT_TRUE(accessory);
    // The switch's own size is the measure for everything below, so the checks hold for whatever
    // size the control has.
    const CGSize s = cell->switchView()->frame().size;
    EXPECT_EQ(cell->switchView()->superviewPointer(), accessory.get());
    EXPECT_EQ(accessory->frame().size, CGSizeMake(s.width + 8, s.height));
    // The 8 extra points lie on the left of the switch, between it and the content, which puts its
    // right edge at the accessory's right edge.
    EXPECT_EQ(cell->switchView()->frame(), CGRectMake(8, 0, s.width, s.height));
    cell->setFrame(CGRectMake(0, 0, 375, 56));
    cell->layoutIfNeeded();
    EXPECT_EQ(accessory->superviewPointer(), cell.get());
    // Centred in a row 56 high. The half point of tolerance allows for a position rounded to whole
    // pixels.
    EXPECT_NEAR(accessory->frame().origin.y, (56 - s.height) / 2, 0.5);
    EXPECT_GE(accessory->frame().minX(), cell->contentView()->frame().maxX());
    EXPECT_LE(accessory->frame().maxX(), 375 - 8);
    EXPECT_NEAR(cell->detailLabel()->frame().maxX(), cell->contentView()->bounds().size.width, 0.5);
}

namespace {

// The centre pushed over a plain page, showing its alarms.
std::shared_ptr<JVMessageCenterViewController> pushCentre(const std::shared_ptr<UIViewController>& root)
{
    auto centre = std::make_shared<JVMessageCenterViewController>(0);
    // The page below must already be shown, since its navigation controller is the one that takes
    // the centre. Pushed without animation, the centre is on top at once.
    root->navigationController()->pushViewController(centre, false);
    return centre;
}

// Plays the steps on the fixture's clock until they end.
UIJourneyPlayer::Outcome playJourney(ManualClock& clock, const std::string& steps)
{
    // The folder is handed to the player for the time of the journey and is removed when this
    // function returns. The steps must be valid JSON, as the result of the parse is used directly.
    testsupport::TempDir dir;
    auto player = UIJourneyPlayer::fromValue(*Value::fromJSON(steps), dir.path());
    if (!player)
        return {};
    // Stays empty until the player reports its end, which also stops the loop below. It is
    // optional so that an unfinished journey is not taken for one with a result.
    std::optional<UIJourneyPlayer::Outcome> outcome;
    (*player)->play([&](const UIJourneyPlayer::Outcome& o) { outcome = o; });
    // The player moves only with the clock, so each round advances it by one tick and then lets
    // the work that has come due run. The bound of 1200 ticks keeps a journey that never ends from
    // hanging the test; the caller then gets a default outcome.
    for (int i = 0; i < 1200 && !outcome; ++i) {
        clock.advance(UIJourneyPlayer::kTick);
        NSRunLoop::runUntilIdle();
    }
    return outcome.value_or(UIJourneyPlayer::Outcome {});
}

} // namespace

// The centre's back item and a source page's are "news_back" and read as
// the kit's back item does; a tap on either, and a journey's back step,
// go back.
TEST_F(MessageCenterScreens, TheCentreAndASourcesPageGoBackByTheirNewsBackItems)
{
    // The centre is pushed over another page, because a page at the bottom of the stack has
    // nothing to go back to.
    auto root = show(std::make_shared<UIViewController>());
    auto centre = pushCentre(root);
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    auto back = UITestDriver::findViewWithAccessibilityIdentifier("news_back");
    ASSERT_TRUE(back) << "the centre's back item";
    EXPECT_EQ(back->accessibilityLabel(), jv_localized("Back"));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("jv_back"));

    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController()) != nullptr; }));
    settle(1);
    // Looked up again, as the item found before belongs to the centre, which now lies under the
    // source's page.
    back = UITestDriver::findViewWithAccessibilityIdentifier("news_back");
    ASSERT_TRUE(back) << "the source page's back item";
    EXPECT_EQ(back->accessibilityLabel(), jv_localized("Back"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("news_setting"));

    // Editing there hides the item; leaving edit mode gives it back, named.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_finish"));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("news_back"));

    // The journey goes one step back and then waits up to 5 seconds for the centre's tabs. They
    // exist only on the centre, so finding them shows that the step left the source's page and
    // went no further.
    auto outcome = playJourney(*clock, R"({"steps": [{"back": true}, {"waitFor": "message_tabs", "timeout": 5}]})");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    settle(1);
    EXPECT_EQ(JV_TopViewController(), centre) << "the journey went back to the centre";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_back"));
    settle(1);
    EXPECT_EQ(JV_TopViewController(), root);
}

// A finger from the screen's left edge over a list goes back, also one
// that first slips down: the list's drag waits for the back swipe and the
// list does not move under it.
TEST_F(MessageCenterScreens, ADragFromTheLeftEdgeOverAListGoesBackRatherThanScrollingIt)
{
    // Twelve alarms join the one the fixture has for this source, which makes 13. So many are
    // needed for the list to be taller than its view; a list that cannot scroll would stay still
    // for the wrong reason.
    for (int i = 0; i < 12; ++i)
        addMessage("d" + std::to_string(i), 1, "dev-door", "Door again " + std::to_string(i), "Door: contact",
            1'700'000'000 - 2'000 - i * 60, false);
    auto root = show(std::make_shared<UIViewController>());
    auto centre = pushCentre(root);
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController()) != nullptr; }));
    settle(1);
    auto detail = std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController());
    ASSERT_TRUE(until([&] { return detail->state().messages().size() == 13; }));
    auto table = detail->tableView();
    ASSERT_GT(table->contentSize().height, table->bounds().height()) << "the list can scroll";
    const double before = table->contentOffset().y;

    const double y = UIScreen::mainScreen()->bounds().height() / 2;
    const double across = UIScreen::mainScreen()->bounds().width() * 0.9;
    // The finger goes down 2 points from the left edge, where the back swipe begins, at half the
    // height and therefore over the list.
    auto touch = UITestDriver::touchDown(CGPoint { 2, y });
    ASSERT_TRUE(touch);
    // The clock moves by 0.02 seconds with each step, so the gestures see a stroke with a
    // believable speed, and the loop runs so that each step is handled before the next.
    auto moveTo = [&](CGPoint p) {
        clock->advance(0.02);
        UITestDriver::touchMove(*touch, p);
        NSRunLoop::runUntilIdle();
    };
    // Down first, as a thumb slips, then across.
    for (int i = 1; i <= 6; ++i)
        moveTo({ 2 + i * 1.0, y + i * 8.0 });
    // Six steps have taken the finger 6 points to the right and 48 down. For the list alone that
    // would be a clear scroll, so an unchanged offset shows that its drag is still waiting.
    EXPECT_EQ(table->contentOffset().y, before) << "the list waits while the stroke may still go back";
    // Goes on from x 8, where the first part ended, in twelve equal steps to 90 percent of the
    // width. The height stays at y + 48, so this part is purely sideways.
    for (int i = 1; i <= 12; ++i)
        moveTo({ 8 + i * (across - 8) / 12, y + 48 });
    clock->advance(0.02);
    UITestDriver::touchUp(*touch);
    settle(1);
    EXPECT_EQ(JV_TopViewController(), centre) << "the stroke went back";
    EXPECT_EQ(table->contentOffset().y, before) << "the list did not scroll under it";
}

// The select-all box sits at the first day's right, 22 points square, its
// label 12 points before it; picked, it takes the theme's tint.
TEST_F(MessageCenterScreens, TheSelectAllBoxSitsAtTheFirstDaysRightAndTakesTheThemesTintWhenPicked)
{
    auto centre = show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    auto box = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("news_delete_all"));
    // Before editing the box may be missing or merely hidden, and both are accepted. It is looked
    // up afresh after each tap, since a change of mode or selection may rebuild the header.
    EXPECT_FALSE(box && !box->isHidden()) << "not shown before editing";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
    settle();
    box = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("news_delete_all"));
    ASSERT_TRUE(box);
    auto header = box->superview();
    ASSERT_TRUE(header);
    EXPECT_EQ(box->tag(), 2001);
    EXPECT_FALSE(box->isHidden());
    const CGRect b = header->bounds();
    const CGRect f = box->frame();
    EXPECT_EQ(f.size.width, 22);
    EXPECT_EQ(f.size.height, 22);
    // The box's middle lies 6 above the header's middle. The label runs from the top to 12 short
    // of the bottom, so its middle is at (height - 12) / 2, which is the same line.
    EXPECT_DOUBLE_EQ(f.origin.y + f.size.height / 2, b.size.height / 2 - 6);
    EXPECT_DOUBLE_EQ(f.origin.x + f.size.width, b.size.width - 13);
    auto label = std::dynamic_pointer_cast<UILabel>(header->viewWithTag(2002));
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), jv_localized("jv_ez_select_all"));
    EXPECT_EQ(label->frame().size.width, 200);
    // In a header 375 wide the box ends at 362 and begins at 340, and the label ends at 328 and
    // begins at 128. Its text is set to the right, so it stands against the box and not at the far
    // end of those 200 points.
    EXPECT_DOUBLE_EQ(label->frame().origin.x + 200, f.origin.x - 12);
    EXPECT_EQ(label->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(label->frame().size.height, b.size.height - 12);
    EXPECT_EQ(label->textAlignment(), NSTextAlignment::Right);
    EXPECT_DOUBLE_EQ(label->alpha(), 0.5);
    ASSERT_TRUE(label->font());
    EXPECT_EQ(label->font()->pointSize(), 12);

    // The brand's button colour, the app's blue where the brand has none.
    auto tint = JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x097FFF);
    ASSERT_TRUE(tint);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    box = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("news_delete_all"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->tintColor()->isEqual(*tint));
    // The tint must be on the box alone. Set on the header, it would be inherited by the box and
    // look the same there, but it would colour the rest of the header too.
    EXPECT_FALSE(header->tintColor()->isEqual(*tint)) << "the header itself keeps its own";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_delete_all"));
    settle();
    box = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("news_delete_all"));
    ASSERT_TRUE(box && box->superview());
    EXPECT_FALSE(box->isSelected());
    // A view without a tint of its own answers with that of its superview. Equal tints after the
    // second tap therefore mean that the theme's colour was taken off again.
    EXPECT_TRUE(box->tintColor()->isEqual(*box->superview()->tintColor())) << "the default tint is back";
}

// Load-more is offered after a full first page of 15 and not after 14; a
// load-more answered with nothing says there is no more and leaves the
// list as it was.
TEST_F(MessageCenterScreens, LoadMoreFollowsThePagesOfFifteen)
{
    struct Case {
        int messages;
        bool moreOffered;
    };
    for (const auto& c : { Case { 15, true }, Case { 14, false } }) {
        SCOPED_TRACE(c.messages);
        cloud->messages().clearMessages(kUid);
        // Each message is a minute older than the one before, so their order is fixed and Member
        // news 0 is the newest. The older messages were cleared first, so the numbers 15 and 14
        // are exact.
        for (int i = 0; i < c.messages; ++i)
            addMessage("h" + std::to_string(i), 2, "", "Member news " + std::to_string(i), "A new member",
                1'700'000'000 - 600 - i * 60, false);
        auto centre = show(std::make_shared<JVMessageCenterViewController>(1));
        auto page = centre->page(1);
        ASSERT_TRUE(until([&] { return page->state().firstLoadDone(); }));
        ASSERT_EQ(page->state().messages().size(), std::size_t(c.messages));
        auto footer = jv_refreshFooter(*page->tableView());
        ASSERT_TRUE(footer);
        // The footer is there in both cases, and only its state says whether more can be asked
        // for. 15 messages fill the page and leave the question open; 14 do not, so the end is
        // known without a further call.
        EXPECT_EQ(footer->state() != JVRefreshState::NoMoreData, c.moreOffered);
        if (!c.moreOffered)
            continue;

        std::size_t lists = cloud->receivedCount("jarvo.m.msg.list");
        page->loadMore();
        // Both conditions are needed: the count shows that the request went out, the footer's
        // state that its answer was taken in.
        ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.msg.list") > lists && footer->state() == JVRefreshState::NoMoreData; }));
        EXPECT_EQ(cloud->receivedCalls("jarvo.m.msg.list").back().params["offset"].intValue(), 15);
        EXPECT_EQ(page->state().messages().size(), 15u) << "nothing else changes";
        // The request began at 15, the number already loaded. Its empty answer must not move the
        // offset, as messages that arrive later would otherwise be skipped.
        EXPECT_EQ(page->state().offset(), 15);
        EXPECT_FALSE(page->isEditing());
        EXPECT_TRUE(shows("Member news 0"));
        EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());
    }
}

// After a deletion the list stays while messages are left, and gives way
// to the page's picture once the last one went.
TEST_F(MessageCenterScreens, ADeletionThatEmptiesTheListShowsThePicture)
{
    // A second notice is added to the fixture's one, so the first deletion leaves a message and
    // the second leaves none. Both sides of the rule are seen in one run.
    addMessage("n2", 3, "", "Version 2.1", "Another version", 1'700'000'000 - 300, false);
    auto centre = show(std::make_shared<JVMessageCenterViewController>(2));
    auto page = centre->page(2);
    ASSERT_TRUE(until([&] { return shows("Version 2.1") && shows("Version 2.0"); }));
    for (const char* title : { "Version 2.1", "Version 2.0" }) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("news_edit"));
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText(title));
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("message_delete_selected"));
        ASSERT_TRUE(until([&] { return !shows(title); }));
        // The text is gone before the change to the page's picture need be finished, so the views
        // are compared only after a further settle.
        settle(3);
        // Read from the page's state and not from the loop. The list and the picture are then both
        // checked against it: whatever is left, exactly one of the two may be visible.
        const bool left = !page->state().messages().empty();
        auto empty = jv_emptyView(*page->view());
        EXPECT_EQ(page->tableView()->isHidden(), !left);
        EXPECT_EQ(empty && !empty->isHidden(), !left);
    }
    auto empty = std::dynamic_pointer_cast<JVEmptyView>(jv_emptyView(*page->view()));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), jv_localized("jv_no_news"));
}

// A source's page asks the home indicator to keep out of its videos.
TEST_F(MessageCenterScreens, ASourcesPageHidesTheHomeIndicator)
{
    auto root = show(std::make_shared<UIViewController>());
    auto centre = pushCentre(root);
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    // Taken while the centre is still on top. The same controller later carries the source's page,
    // and it is the controller that is asked about the home indicator, so it has to pass on its
    // top page's wish.
    auto nav = centre->navigationController();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Door opened"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterContentViewController>(JV_TopViewController()) != nullptr; }));
    settle(1);
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden());
}

// The lists take the brand's background, as every page of the app does,
// and each row and its content carry the list's name.
TEST_F(MessageCenterScreens, EachTabsListTakesTheThemesBackgroundAndNamesItsRows)
{
    // A brand whose page colour is its own.
    struct Brand {
        // Writes a colour file into a folder of its own and makes that folder the app's bundle.
        // The shared theme keeps what it has read, so it is reset for the new file to be used.
        Brand()
        {
            testsupport::writeFile(dir.path() / "customColor.plist",
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>app_bg_color</key><string>#E0EAF0</string></dict></plist>");
            NSBundle::setMainBundle(NSBundle::bundleWithPath(dir.path().string()));
            JVTheme::resetSharedTheme();
        }
        // Runs at the end of the test or at a failed ASSERT, so the bundle and the theme, both
        // shared by the process, do not stay with the brand.
        ~Brand()
        {
            // Back to the fixture's bundle folder, whose texts the others read.
            NSBundle::setMainBundle(nullptr);
            JVTheme::resetSharedTheme();
        }
        // As a member the folder is made before the constructor writes into it and removed after
        // the destructor's body, by which time the bundle no longer points there.
        testsupport::TempDir dir;
    } brand;
    // The same value as in the file above. The two have to be changed together.
    auto background = JV_HexColor(0xE0EAF0);
    show(std::make_shared<JVMessageCenterViewController>(0));
    ASSERT_TRUE(until([&] { return shows("Door opened"); }));
    const char* firstOfTab[] = { "Door opened", "Ann joined Flat", "Version 2.0" };
    for (int tab = 0; tab < 3; ++tab) {
        if (tab > 0)
            ASSERT_TRUE(tapTab(tab));
        ASSERT_TRUE(until([&] { return shows(firstOfTab[tab]); })) << tab;
        // The table the tab's first message shows in.
        std::shared_ptr<UITableView> table;
        // Climbs from the message's label to the first table above it. Each tab has its own list,
        // and starting from a message that is on screen finds the one being shown.
        for (auto v = UITestDriver::findViewWithText(firstOfTab[tab]); v && !table; v = v->superview())
            table = std::dynamic_pointer_cast<UITableView>(v);
        ASSERT_TRUE(table) << tab;
        EXPECT_TRUE(table->backgroundColor()->isEqual(*background)) << tab;
        EXPECT_TRUE(table->superview()->backgroundColor()->isEqual(*background)) << "the page's view, tab " << tab;
        auto header = table->headerViewForSection(0);
        ASSERT_TRUE(header) << tab;
        EXPECT_TRUE(header->backgroundColor() && header->backgroundColor()->isEqual(*background)) << "the day's header, tab " << tab;
        ASSERT_FALSE(table->visibleCells().empty());
        for (const auto& cell : table->visibleCells()) {
            EXPECT_EQ(cell->accessibilityIdentifier(), "news_list") << tab;
            EXPECT_EQ(cell->contentView()->accessibilityIdentifier(), "news_list") << tab;
        }
    }
}

namespace {

// The switch of the shown switch row with that title, and its cell.
std::shared_ptr<JVMessageSettingSwitchCell> switchRow(const std::string& title)
{
    for (const auto& view : UITestDriver::findViewsMatching([](const UIView& v) { return v.accessibilityIdentifier() == "message_push"; })) {
        UIView* cell = view->superviewPointer();
        // The switch lies in the cell's accessory view and not directly in the cell, so the climb
        // goes on until a switch cell is met. A view with this name outside such a cell is passed
        // over.
        while (cell && !dynamic_cast<JVMessageSettingSwitchCell*>(cell))
            cell = cell->superviewPointer();
        if (!cell)
            continue;
        // The climb yields a plain pointer. shared_from_this turns it into one that shares
        // ownership, so the caller can keep the row even if the table lets it go.
        auto row = std::static_pointer_cast<JVMessageSettingSwitchCell>(cell->shared_from_this());
        for (const auto& sibling : row->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(sibling); label && label->text() == title)
                return row;
    }
    // No shown row has the title. That is a valid answer: the test below uses it to check that a
    // row has gone.
    return nullptr;
}

} // namespace

// A finger on each switch row reaches its page through the cell, whose
// delegate the page names itself, and so the cloud switch of that row: the
// main page's four and the more page's marketing switch.
TEST_F(MessageCenterScreens, EachSwitchRowsFlipOnScreenReachesItsPageAndItsCloudSwitch)
{
    auto page = show(std::make_shared<JVMessageSettingViewController>());
    ASSERT_TRUE(until([&] {
        for (const char* key : { "message_push_phone", "message_push_alarm", "message_push_family", "message_push_notice" })
            if (!page->stateOf(key))
                return false;
        return page->dndCount() >= 0;
    }));
    settle();
    // Ties together the three names a switch goes by: the key of the row's title on screen, the
    // key of its state in the page, and the call that writes it.
    struct Case {
        const char* title;
        const char* key;
        const char* api;
        // The switch's type in the cloud's notice switches; -1: this phone's pushes.
        int type;
    };
    // Takes the page as the base class, so the same steps serve the settings page and the further
    // page derived from it. The taps go to the real switch, not to flip, which tests the way
    // through the cell and its delegate as well.
    auto flipOnScreen = [&](JVMessageSettingViewController& on, const Case& c) {
        SCOPED_TRACE(c.title);
        auto cell = switchRow(jv_localized(c.title));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->delegate().get(), static_cast<JVMessageSettingSwitchCellDelegate*>(&on));
        const auto was = on.stateOf(c.key);
        ASSERT_TRUE(was);
        const std::size_t writes = cloud->receivedCount(c.api);
        ASSERT_TRUE(UITestDriver::tapView(*cell->switchView()));
        // Some switches change at once and others only after the cloud's answer. Waiting for the
        // new state covers both, and the settle then lets the write of the first kind arrive
        // before it is counted.
        ASSERT_TRUE(until([&] { return on.stateOf(c.key) == std::optional<bool>(!*was); }));
        settle();
        ASSERT_EQ(cloud->receivedCount(c.api), writes + 1);
        auto written = cloud->receivedCalls(c.api).back().params;
        if (c.type < 0) {
            // This phone's call carries the new state itself: a switch that was on is written as
            // status 0. The notice switches carry the opposite, so there a switch that was on is
            // written as close true, which is the old value.
            EXPECT_EQ(written["status"].intValue(), *was ? 0 : 1);
        } else {
            EXPECT_EQ(written["type"].intValue(), c.type);
            EXPECT_EQ(written["close"].boolValue(), *was);
        }
    };
    // This phone's pushes last: off, they hide the other rows.
    for (const auto& c : { Case { "jv_message_family_enable", "message_push_family", "jarvo.m.msg.notice.switch.setting", 1 },
             Case { "jv_message_alarm_enable", "message_push_alarm", "jarvo.m.msg.notice.switch.setting", 0 },
             Case { "jv_message_alarm_enable", "message_push_alarm", "jarvo.m.msg.notice.switch.setting", 0 },
             Case { "jv_message_notice_enable", "message_push_notice", "jarvo.m.msg.notice.switch.setting", 2 },
             Case { "jv_message_notice_enable", "message_push_notice", "jarvo.m.msg.notice.switch.setting", 2 },
             Case { "jv_message_push_enable", "message_push_phone", "jarvo.m.device.push.status.switch", -1 } }) {
        // The alarms and the notices are listed twice, off and on again, so the second pass leaves
        // them as they were. The notices must be on at the end, because the row More, needed
        // below, depends on them.
        flipOnScreen(*page, c);
        // A failed ASSERT inside the lambda leaves only the lambda. Without this check the loop
        // would go on tapping from a state that is already wrong.
        if (HasFatalFailure())
            return;
    }
    EXPECT_FALSE(switchRow(jv_localized("jv_message_alarm_enable"))) << "this phone's pushes off leave their row alone";
    // Turned on again only after the other rows were seen to be gone. This brings them back, among
    // them the one that leads to the further page.
    flipOnScreen(*page, { "jv_message_push_enable", "message_push_phone", "jarvo.m.device.push.status.switch", -1 });

    ASSERT_TRUE(until([&] { return shows("More"); }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("More"));
    ASSERT_TRUE(until([&] { return shows("Other pushes (offers and news)"); }));
    auto more = std::dynamic_pointer_cast<JVMCMoreSettingVC>(JV_TopViewController());
    ASSERT_TRUE(more);
    ASSERT_TRUE(until([&] { return more->stateOf("jv_message_more_other_push").has_value(); }));
    flipOnScreen(*more, { "jv_message_more_other_push", "jv_message_more_other_push", "jarvo.m.msg.notice.switch.setting", 4 });
}
