// The settings page's cloud-fed rows: partner services the device's
// attribute bits allow (and their links, opened from outside), the offline
// reminder's switch written to the cloud and turned back when the write
// fails, rename and room changes from the edit page, an icon upload the
// storage refuses.
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/AppResources.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"

#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "features/devicedetail/ui/JVDeviceDetailGridCell.h"
#include "features/devicedetail/ui/JVDeviceDetailGridEmptyView.h"
#include "features/devicedetail/ui/JVDeviceDetailGridItemCell.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/webimage/JVWebImageAppSession.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "features/devicedetail/ui/JVDeviceDetailEditScreens.h"
#include "features/devicedetail/ui/JXDeviceRoomSelectionTableViewCell.h"
#include "features/devicedetail/ui/JVDeviceDetailEvents.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "features/devicedetail/ui/JVDeviceInfoViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/AVCaptureDevice.h"
#include "foundation/log/JVLogger.h"
#include "platform/media/AVCaptureSession.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/controls/UITextField.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudFault.h"
#include "modulekit/JVModuleRouteManager.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// Stands in for a page behind a route. Each call adds one entry to both lists, so opened[i] and
// params[i] belong to the same call, and a test can tell which route was opened and with what.
class PartnerRouteRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(PartnerRouteRecorder, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host, const std::string&,
        const Value& params) override
    {
        opened.push_back(host);
        // The argument has the same name as the member, so `this->` is needed to reach the list.
        this->params.push_back(params);
        // True reports the route as handled, so a test sees the opening without a real page being
        // pushed.
        return true;
    }
    std::vector<std::string> opened;
    std::vector<Value> params;
};
JV_REGISTER_CLASS(PartnerRouteRecorder);

// Takes the place of the app's event service and keeps each id with its attributes in the order
// sent. The service is registered by class name, not by object, so a test holds no instance to
// ask; that is why the list is static.
class RowEventsRecorder : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(RowEventsRecorder, NSObject)
public:
    void event(const std::string& id, const Value& attributes) override { recorded().emplace_back(id, attributes); }
    // One list for the whole process, built on first use. It outlives the test that filled it, so
    // whoever counts events has to start from a cleared list. The reference is mutable so that a
    // test can clear it between its own steps too.
    static std::vector<std::pair<std::string, Value>>& recorded()
    {
        static std::vector<std::pair<std::string, Value>> list;
        return list;
    }
    // Scope guard for the recorder: declare it at the top of a test, before the page is opened, or
    // the events sent on the way are missed.
    struct Listening {
        Listening()
        {
            // Cleared before the registration, so events left by an earlier test can't be counted
            // in this one.
            recorded().clear();
            JVModule::registService(RowEventsRecorder::kClassName, "JarvoSmartAPMEventProtocol");
        }
        // Done in the destructor because a failed ASSERT returns from the test at once; the
        // recorder must not stay registered for the tests that follow.
        ~Listening() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    };
};
JV_REGISTER_CLASS(RowEventsRecorder);

class DeviceDetailRowsCloudTest : public DeviceDetailScreenFixture {
protected:
    // Opens the lamp's settings page and returns once the page has asked the cloud for its quick
    // functions and things have settled. It is void because the ASSERT macros need a function that
    // returns nothing.
    void openLamp()
    {
        // Counted before the page opens. A test may open the lamp twice, and the wait below has to
        // see a request made by this opening, not one left from the first.
        std::size_t listed = cloud->receivedCount("jarvo.m.linkage.quick.function.list");
        ASSERT_TRUE(open(Value::dict({ { "devId", kLamp } })));
        ASSERT_TRUE(page());
        ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.m.linkage.quick.function.list") > listed; }));
        settle();
    }

    // Null when the row isn't on screen or the view under that identifier is not a switch, so
    // callers assert it before use.
    std::shared_ptr<UISwitch> offlineSwitch()
    {
        return std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("offline_switch"));
    }
};

} // namespace

// The link is built by a static function, so no screen or cloud is needed. The rows cover the
// joining character ("?" for a bare address, "&" when a query is already there), the encoding ("a
// b&c" becomes "a%20b%26c", or its "&" would start a new parameter) and an empty address, which
// stays empty and gets no parameters.
TEST(DeviceDetailPartnerLinkTest, AppKeyAndLanguageAreAppendedEncoded)
{
    struct Case {
        const char* url;
        const char* client;
        const char* link;
    };
    for (const auto& c : std::vector<Case> {
             { "https://p.example.test/link", "key1", "https://p.example.test/link?clientId=key1&lang=en" },
             { "https://p.example.test/link?a=1", "key1", "https://p.example.test/link?a=1&clientId=key1&lang=en" },
             { "https://p.example.test/l", "a b&c", "https://p.example.test/l?clientId=a%20b%26c&lang=en" },
             { "", "key1", "" },
         })
        EXPECT_EQ(JVDeviceDetailGridCell::partnerLink(c.url, c.client, "en"), c.link);
}

// Follows partner services from the cloud's list to the grid, then taps the one that is allowed
// under three conditions: the account's link state known, a blank item, and the link state
// unknown.
TEST_F(DeviceDetailRowsCloudTest, PartnerServicesShowOnlyForTheDevicesAttributeBits)
{
    // attributeSign is a bit position, not a mask: 5 stands for 1 << 5 = 32 and 6 for 64. The
    // attribute value 32 set below therefore lets the first service in and keeps the second out.
    for (auto [key, sign] : { std::pair { "ECHO_SUPPORT", 5 }, std::pair { "OTHER_SUPPORT", 6 } })
        ASSERT_TRUE(CloudDeviceDetailCalls::putPartnerService(cloud->store(), Value::dict({ { "attributeKey", key },
            { "attributeSign", sign }, { "remark", std::string("Partner ") + key }, { "iconV2", "" },
            { "url", "https://partner.example.test/" + std::string(key) } })));
    // The lamp's record has bit 5 set, not bit 6.
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp, Value::dict({ { "attribute", 32 } })));
    // The attribute has to be in the lamp's record before this, and this has to come before the
    // page opens, since the page picks its services by the record the app holds.
    sync(kLamp);
    settle();
    openLamp();
    // openLamp waits for the quick function list alone; the partners come with an answer of their
    // own and need their own wait.
    ASSERT_TRUE(arrived([&] { return !page()->serviceModel()->partners().empty(); }));
    settle();
    const auto& partners = page()->serviceModel()->partners();
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0].attributeKey, "ECHO_SUPPORT");
    // The text in the grid is the service's remark, not its attributeKey.
    EXPECT_TRUE(shows("Partner ECHO_SUPPORT"));
    EXPECT_FALSE(shows("Partner OTHER_SUPPORT"));
    ASSERT_TRUE(showsId("details_thrid_list_0_0"));
    EXPECT_FALSE(showsId("details_partner_pages")) << "one page: no dots";
    // Four services fill a page and a started page counts as a whole one: 4 give 1, 5 give 2, and
    // 8 still give 2.
    EXPECT_EQ(JVDeviceDetailGridCell::pagesFor(4), 1);
    EXPECT_EQ(JVDeviceDetailGridCell::pagesFor(5), 2);
    EXPECT_EQ(JVDeviceDetailGridCell::pagesFor(8), 2);

    // The account links Alexa in the app: its item opens the app's own linking page.
    auto recorder = std::make_shared<PartnerRouteRecorder>();
    // Takes over the linking route, so opening it adds to the recorder instead of showing a page.
    JVModule::routeService()->registRoute(JVDeviceDetailGridCell::kAlexaBindingRoute, recorder);
    // Declared after the recorder, so it is destroyed first: the route is released while the
    // recorder still exists, also when an ASSERT ends the test early.
    struct Unregister {
        ~Unregister() { JVModule::routeService()->unregistRoute(JVDeviceDetailGridCell::kAlexaBindingRoute); }
    } unregister;
    // The tap first asks the cloud for the account's state, and the page opens on the answer.
    // Hence two waits: one for the request, one for the route.
    ASSERT_TRUE(tapSending("details_thrid_list_0_0", "jarvo.proxy.amazon.getAccountInfo"));
    ASSERT_TRUE(arrived([&] { return !recorder->opened.empty(); }));
    EXPECT_EQ(recorder->opened, std::vector<std::string> { JVDeviceDetailGridCell::kAlexaBindingRoute });
    // A blank filler takes a tap and does nothing with it.
    const std::size_t asked = cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo");
    // With a single partner, the item at index 1 has no service behind it. Both the routes opened
    // and the requests sent are compared, so a tap that asked the cloud and then dropped the
    // answer would be noticed as well.
    ASSERT_TRUE(tapId("details_thrid_list_0_1"));
    settle();
    EXPECT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.proxy.amazon.getAccountInfo"), asked);

    // The link's state unknown, the item opens the partner's own page.
    auto web = std::make_shared<PartnerRouteRecorder>();
    // A second recorder on the web route keeps the two destinations apart: the linking page adds
    // to `recorder`, the partner's own page to `web`.
    JVModule::routeService()->registRoute(JVModuleRouteManager::kWebRoute, web);
    struct UnregisterWeb {
        ~UnregisterWeb() { JVModule::routeService()->unregistRoute(JVModuleRouteManager::kWebRoute); }
    } unregisterWeb;
    // With this call failing, the app can't tell whether the account is linked, which is the case
    // that falls back to the partner's address.
    cloud->injectFault(CloudFault::serverError("jarvo.proxy.amazon.getAccountInfo", "SYSTEM_ERROR", "proxy is down"));
    ASSERT_TRUE(tapSending("details_thrid_list_0_0", "jarvo.proxy.amazon.getAccountInfo"));
    ASSERT_TRUE(arrived([&] { return !web->opened.empty(); }));
    // The one entry is from the first tap, made before the fault was injected.
    EXPECT_EQ(recorder->opened.size(), 1u) << "not the in-app linking page";
    const std::string link = web->params.front()[JVModuleRouteManager::kWebURLKey].stringValue();
    // rfind with position 0 looks at the start of the string alone, so this is a "starts with"
    // check. The client id that follows is left open, since it depends on the app's set-up.
    EXPECT_EQ(link.rfind("https://partner.example.test/ECHO_SUPPORT?clientId=", 0), 0u) << link;
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty()) << "no message for it";
}

// The grid reloads when the partners arrive, and a cell that showed a
// service may come back as a blank filler or another service: the picture
// it was loading is not the new item's.
TEST_F(DeviceDetailRowsCloudTest, AReusedGridCellShowsOnlyItsOwnItemsPicture)
{
    // The app's trust (the cloud's authority) for the downloads; fresh
    // caches before and after.
    struct AppSession {
        // Installs the app's session configuration before any picture is loaded, then empties the
        // caches so that the pictures must really be fetched.
        AppSession()
        {
            JVWebImageAppSession::install();
            clear();
        }
        ~AppSession()
        {
            // An empty provider takes the app's configuration away again. The image manager is
            // shared by the whole process, so it would otherwise carry over into other tests.
            JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
            clear();
        }
        // Both layers have to go: a picture left on disk would come back without a download just
        // as one left in memory would.
        static void clear()
        {
            JVWebImageManager::sharedManager()->memoryCache()->removeAll();
            JVWebImageManager::sharedManager()->diskCache()->removeAll();
        }
    } session;
    const std::string alexa = cloud->url("/pictures/services/personal_speech_service_alexa.png", "localhost");
    struct Case {
        const char* name;
        Value next;
        bool nextHasPicture;
    };
    // Three items that can follow a service in a reused cell: one with an empty picture key, no
    // item at all, and one with a picture of its own. The first two must end with no picture, the
    // third with a picture that isn't the old one.
    const Case cases[] = {
        { "filler", Value::dict({ { "name", "" }, { "imageKey", "" } }), false },
        { "cleared", Value(), false },
        { "another service", Value::dict({ { "name", "Google Assistant" },
            { "imageKey", cloud->url("/pictures/services/personal_speech_service_google.png", "localhost") } }), true },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each round starts cold. Otherwise the first round would leave the picture cached, and in
        // later rounds the old load could finish before the cell is given its next item.
        AppSession::clear();
        auto reused = std::make_shared<JVDeviceDetailGridItemCell>();
        reused->loadData(Value::dict({ { "name", "Amazon Alexa" }, { "imageKey", alexa } }));
        // Called straight after the first load with no wait between, so the first picture is still
        // on its way when the cell gets its new item. That is the moment the test is about.
        reused->loadData(tc.next);
        // A second cell loads the same picture: once it has it, the first
        // cell's old load would have landed too.
        auto witness = std::make_shared<UIImageView>();
        bool loaded = false;
        std::string failure;
        // The callback reports failure through `failure` and sets `loaded` either way, so a failed
        // download ends the wait quickly and its reason is printed by the image check below.
        jv_setImageWithURL(witness, alexa, nullptr, 0, [&](UIImagePtr, const std::optional<NSError>& error, auto&&...) {
            loaded = true;
            failure = error ? error->description() : "";
        });
        ASSERT_TRUE(arrived([&] { return loaded; }));
        ASSERT_TRUE(witness->image()) << failure;
        if (tc.nextHasPicture) {
            // The new item's own picture is a separate download that may end after the witness's,
            // so it gets its own wait before the two are compared.
            ASSERT_TRUE(arrived([&] { return reused->iconView()->image() != nullptr; }));
        }
        // Leaves time for a late callback to reach the cell; without it the checks below could
        // pass before a wrong picture has landed.
        settle();
        if (tc.nextHasPicture) {
            EXPECT_NE(reused->iconView()->image(), witness->image());
        } else {
            EXPECT_FALSE(reused->iconView()->image());
        }
    }
}

// One switch goes through three writes: on and accepted, off and refused, off and accepted. After
// each, three things are compared: the switch, the cloud's stored state and the events sent.
TEST_F(DeviceDetailRowsCloudTest, TheOfflineReminderIsWrittenAndTurnedBackWhenTheWriteFails)
{
    RowEventsRecorder::Listening listening;
    openLamp();
    // The same view is kept for the whole test, so the later checks also show that the switch is
    // set back in place.
    auto toggle = offlineSwitch();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(tapSending("offline_switch", "jarvo.m.linkage.quick.function.switch"));
    // The reminder's text from the cloud is shown once it is on.
    ASSERT_TRUE(arrived([&] { return shows("You will get a message when this device goes offline."); }));
    // The switch moves with the tap, so its position alone doesn't prove a write. The store is
    // asked as well.
    EXPECT_TRUE(CloudDeviceDetailCalls::offlineReminderOn(cloud->store(), "owner-uid", kLamp));
    EXPECT_TRUE(toggle->isOn());
    using Event = std::pair<std::string, Value>;
    const std::vector<Event> switched { Event { JVDeviceDetailEvents::kOfflineReminderSwitched, Value::dict({ { "isOn", true } }) } };
    // The whole list is compared, so the event must be sent exactly once and carry the new
    // position.
    EXPECT_EQ(RowEventsRecorder::recorded(), switched);
    // The alert is taken down here because the last check of the test looks for the same text and
    // expects not to find it.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.quick.function.switch", "SYSTEM_ERROR", "switch is down"));
    ASSERT_TRUE(tapSending("offline_switch", "jarvo.m.linkage.quick.function.switch"));
    // The reminder was on, so the tap moves the switch to off; being on again means the refusal
    // turned it back.
    ASSERT_TRUE(until([&] { return toggle->isOn(); }));
    EXPECT_NE(JXProgressUtils::shownErrorText().find("switch is down"), std::string::npos);
    // The refused write left the stored state at on, which is where the switch has returned to.
    EXPECT_TRUE(CloudDeviceDetailCalls::offlineReminderOn(cloud->store(), "owner-uid", kLamp));
    EXPECT_EQ(RowEventsRecorder::recorded().size(), 1u) << "a refused write sends no event";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Turned off, the reminder says nothing more.
    ASSERT_TRUE(tapSending("offline_switch", "jarvo.m.linkage.quick.function.switch"));
    ASSERT_TRUE(until([&] { return !CloudDeviceDetailCalls::offlineReminderOn(cloud->store(), "owner-uid", kLamp); }));
    // The event follows the cloud's answer, so the store may already have changed while the event
    // is still to come. It is the second in the list: the refused write in between added none.
    ASSERT_TRUE(until([&] { return RowEventsRecorder::recorded().size() == 2; }));
    settle();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(RowEventsRecorder::recorded().back(), (Event { JVDeviceDetailEvents::kOfflineReminderSwitched, Value::dict({ { "isOn", false } }) }));
    EXPECT_FALSE(shows("You will get a message when this device goes offline.")) << "no alert when it goes off";
}

// Walks the edit page as the owner in one go: a blank name, a too long one, a long one that is
// kept, one with a hidden character, one refused, then the room page without rooms, with a refused
// save and with a good one. Later steps rely on the state left by earlier ones, such as the name
// "Desk lamp" and the running list of events.
TEST_F(DeviceDetailRowsCloudTest, TheEditPageRenamesAndMovesTheDevice)
{
    RowEventsRecorder::Listening listening;
    // Reduces the recorded events to their ids, in order, since this test compares which events
    // were sent and not their attributes.
    auto events = [] {
        std::vector<std::string> ids;
        for (const auto& [id, attributes] : RowEventsRecorder::recorded())
            ids.push_back(id);
        return ids;
    };
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    // The cast gives null if the tap opened some other page, so the assertion below also proves
    // which page is on top.
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->canEdit());
    ASSERT_TRUE(tapId("edit_name"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field);
    // The rename event is recorded when the dialog opens; nothing has been typed or confirmed yet.
    EXPECT_EQ(events(), (std::vector<std::string> { JVDeviceDetailEvents::kHeaderInfoEdit, JVDeviceDetailEvents::kEditName }));
    // Spaces alone count as no name: the page answers with its own message.
    field->setText("   ");
    ASSERT_TRUE(tapId("edit_name_confirm"));
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Enter a name");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The page sets no length rule; the cloud decides. One it refuses comes
    // back in the dialog over what was typed; one it keeps is shown.
    const std::string tooLong(51, 'x'), longer(26, 'x');
    ASSERT_TRUE(tapId("edit_name"));
    field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field);
    field->setText(tooLong);
    ASSERT_TRUE(tapSending("edit_name_confirm", "s.m.gw.name.update"));
    // The page is busy from sending until the answer has been handled. Checking earlier could find
    // the old state and pass for the wrong reason.
    ASSERT_TRUE(arrived([&] { return !edit->busy(); }));
    settle();
    EXPECT_NE(cloudDevice(kLamp).name, tooLong);
    EXPECT_NE(edit->shownName(), tooLong);
    // The field is looked up again because the one held from before belongs to the dialog that was
    // confirmed, not necessarily to the one shown after the refusal.
    field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field) << "the rename dialog closed";
    EXPECT_EQ(field->text(), tooLong);
    field->setText(longer);
    // Sent from the dialog that came back, without tapping the name row again. This matters for
    // the event count further down.
    ASSERT_TRUE(tapSending("edit_name_confirm", "s.m.gw.name.update"));
    ASSERT_TRUE(arrived([&] { return edit->shownName() == longer; }));
    EXPECT_EQ(cloudDevice(kLamp).name, longer);
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field")) << "a name taken closes it";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(tapId("edit_name"));
    field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field);
    // A right-to-left override would show the name reversed: not kept.
    field->setText("\u202EDesk lamp");
    ASSERT_TRUE(tapSending("edit_name_confirm", "s.m.gw.name.update"));
    // The shown name is the stored one without the invisible U+202E, so the page must take the
    // name back from the answer rather than keep what was typed.
    ASSERT_TRUE(arrived([&] { return edit->shownName() == "Desk lamp"; }));
    EXPECT_EQ(cloudDevice(kLamp).name, "Desk lamp");

    // A name the cloud refuses comes back in the dialog as typed, over the refusal.
    settle();
    // Here the refusal is injected, with a message of its own, so the test can look for that very
    // text next to the typed name.
    cloud->injectFault(CloudFault::serverError("s.m.gw.name.update", "NAME_INVALID", "That name is taken"));
    ASSERT_TRUE(tapId("edit_name"));
    field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field);
    field->setText("Hall lamp");
    ASSERT_TRUE(tapSending("edit_name_confirm", "s.m.gw.name.update"));
    ASSERT_TRUE(arrived([&] { return !edit->busy(); }));
    settle();
    field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field) << "the typed name is dropped\n" << UITestDriver::viewDump();
    EXPECT_EQ(field->text(), "Hall lamp");
    EXPECT_TRUE(UITestDriver::findViewWithText("That name is taken"));
    // The page keeps the last name the cloud accepted; the refused one lives in the dialog alone.
    EXPECT_EQ(edit->shownName(), "Desk lamp");
    ASSERT_TRUE(tapId("edit_name_cancel"));
    settle();

    // A home without rooms: the page says so.
    ASSERT_TRUE(tapId("edit_room"));
    auto none = std::dynamic_pointer_cast<JXDeviceRoomSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(none);
    settle();
    EXPECT_TRUE(none->roomList().empty());
    EXPECT_TRUE(UITestDriver::findViewWithText("This home has no rooms yet"));
    // Popped without animation so that the edit page is on top again before the next step.
    nav->popViewControllerAnimated(false);
    settle();

    // A room of the home: chosen and saved, the cloud has the lamp there.
    auto kitchen = *CloudHomeStore(cloud->store()).createRoom(homeId, "Kitchen");
    // The room was written to the store directly, behind the app's back. Loading the home again
    // makes the room page list it.
    loadAs(owner, "owner-uid");
    ASSERT_TRUE(tapId("edit_room"));
    auto rooms = std::dynamic_pointer_cast<JXDeviceRoomSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(rooms);
    // Four rename events for five confirmed names: the dialog was opened for the blank name, the
    // 51 characters, "Desk lamp" and "Hall lamp", while the 26 characters went into a dialog that
    // was already there. The two room events are the visit without rooms and this one.
    EXPECT_EQ(events(), (std::vector<std::string> { JVDeviceDetailEvents::kHeaderInfoEdit, JVDeviceDetailEvents::kEditName,
                            JVDeviceDetailEvents::kEditName, JVDeviceDetailEvents::kEditName, JVDeviceDetailEvents::kEditName,
                            JVDeviceDetailEvents::kEditRoom,
                            JVDeviceDetailEvents::kEditRoom }))
        << "one rename dialog and one room page each time it opens";
    ASSERT_EQ(rooms->roomList().size(), 1u);
    // Choosing a row only marks it; nothing is sent until the page is saved.
    ASSERT_TRUE(tapId("location_room_0_0"));
    EXPECT_EQ(rooms->selectedRoomId(), kitchen);
    auto row = std::dynamic_pointer_cast<JXDeviceRoomSelectionTableViewCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("location_room_0_0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel()->text(), "Kitchen");
    EXPECT_EQ(row->accessoryView(), row->selectedImageView());
    // The mark is kept in the item's data as well as in the view, so both are checked.
    EXPECT_TRUE(row->item()->customData()["selected"].boolValue());
    // A refused add says why and keeps the page with the room chosen.
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.relation.save", "SYSTEM_ERROR", "storage is down"));
    ASSERT_TRUE(tapSending("room_save", "jarvo.m.device.relation.save"));
    ASSERT_TRUE(arrived([&] { return JXProgressUtils::shownErrorText() == "storage is down"; }));
    settle();
    EXPECT_EQ(nav->topViewController(), rooms);
    EXPECT_EQ(rooms->selectedRoomId(), kitchen);
    // The edit page must not show the room before the cloud has accepted it.
    EXPECT_NE(edit->shownRoom(), "Kitchen");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The same choice is saved again without tapping the row; a second tap on it would take the
    // choice away.
    ASSERT_TRUE(tapSending("room_save", "jarvo.m.device.relation.save"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == edit; }));
    // Read anew from the store, so the result is the cloud's own record and not what the app
    // believes.
    auto room = CloudHomeStore(cloud->store()).room(kitchen);
    ASSERT_TRUE(room);
    bool holds = false;
    for (const auto& id : (*room)["devIds"].arrayValue())
        holds = holds || id.stringValue() == kLamp;
    EXPECT_TRUE(holds);
    EXPECT_EQ(edit->shownRoom(), "Kitchen");
}

// The room page takes a device out of its room when its room is tapped
// again and saved (one removal, nothing added), and places a group, whose
// edit page names its rows as a group's.
TEST_F(DeviceDetailRowsCloudTest, TheRoomPageTakesTheDeviceOutAndPlacesAGroup)
{
    CloudHomeStore homes(cloud->store());
    // Rooms and group are made before loadAs, so that the home the app loads already has them.
    const std::int64_t kitchen = *homes.createRoom(homeId, "Kitchen");
    const std::int64_t hall = *homes.createRoom(homeId, "Hall");
    const std::string groupId = makeGroup("Lights");
    loadAs(owner, "owner-uid");
    // Tells whether a room lists an id. `key` picks the kind of member, "devIds" or "groupIds",
    // and the room is read from the store on each call, so the answer is current. A room that
    // isn't found holds nothing.
    auto holds = [&](std::int64_t roomId, const char* key, const std::string& id) {
        auto room = CloudHomeStore(cloud->store()).room(roomId);
        if (!room)
            return false;
        for (const auto& held : (*room)[key].arrayValue())
            if (held.stringValue() == id)
                return true;
        return false;
    };
    // Finds a room's row by its id, so the test doesn't depend on the order in which the rooms are
    // listed.
    auto roomRow = [](const std::shared_ptr<JXDeviceRoomSelectionViewController>& page, std::int64_t roomId) {
        const auto& rooms = page->roomList();
        for (std::size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i]->roomId() == roomId)
                return "location_room_0_" + std::to_string(i);
        // Not an identifier of a row, so the tap that uses it fails and the text shows why.
        return std::string("no such room");
    };

    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    ASSERT_TRUE(tapId("edit_room"));
    auto rooms = std::dynamic_pointer_cast<JXDeviceRoomSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(rooms);
    ASSERT_TRUE(tapId(roomRow(rooms, kitchen)));
    ASSERT_TRUE(tapSending("room_save", "jarvo.m.device.relation.save"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == edit; }));
    // The removal below needs a lamp that really is in a room, so this is a condition for the rest
    // and not merely a check.
    ASSERT_TRUE(holds(kitchen, "devIds", kLamp));

    ASSERT_TRUE(tapId("edit_room"));
    rooms = std::dynamic_pointer_cast<JXDeviceRoomSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->selectedRoomId(), kitchen) << "its room is marked";
    ASSERT_TRUE(tapId(roomRow(rooms, kitchen)));
    // 0 is the page's value for no room, and is also what a device or group without a room starts
    // with.
    EXPECT_EQ(rooms->selectedRoomId(), 0) << "tapped again: no room";
    // Taken after the first save, so an unchanged count later shows that the second save sent a
    // removal and no add.
    const std::size_t saves = cloud->receivedCount("jarvo.m.device.relation.save");
    ASSERT_TRUE(tapSending("room_save", "jarvo.m.device.relation.delete"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == edit; }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.relation.save"), saves);
    EXPECT_FALSE(holds(kitchen, "devIds", kLamp));
    // Out of its room, the lamp shows an empty room name and not the last one.
    EXPECT_EQ(edit->shownRoom(), "");

    // Back to the root first, so the group's page isn't stacked on the lamp's and row identifiers
    // such as "details_list_0_0" are looked up on the right page.
    nav->popToRootViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(open(Value::dict({ { "groupId", groupId } })));
    ASSERT_TRUE(page() && page()->group());
    ASSERT_TRUE(tapId("details_list_0_0"));
    edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    // A group uses the same edit page class as a device; the row titles are what differs, so they
    // are compared with the localized texts.
    EXPECT_TRUE(shows(jv_localized("group_rename")));
    EXPECT_TRUE(shows(jv_localized("group_position")));
    EXPECT_EQ(edit->shownName(), "Lights");
    ASSERT_TRUE(tapId("edit_room"));
    rooms = std::dynamic_pointer_cast<JXDeviceRoomSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->selectedRoomId(), 0);
    ASSERT_TRUE(tapId(roomRow(rooms, hall)));
    ASSERT_TRUE(tapSending("room_save", "jarvo.m.device.relation.save"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == edit; }));
    // A group is listed in the room under its own key, apart from the devices.
    EXPECT_TRUE(holds(hall, "groupIds", groupId));
    EXPECT_FALSE(holds(hall, "devIds", kLamp)) << "the group moved, not a device";
    EXPECT_EQ(edit->shownRoom(), "Hall");
}

// The rule behind the save button, without a page or cloud. `chosen` is 0 for no room; `current`
// may be 0 or -1 when there is none.
TEST(DeviceDetailRoomChoiceTest, SavingAddsRemovesOrChangesNothing)
{
    using A = JVRoomSelection::Action;
    struct Case {
        std::int64_t chosen, current;
        A action;
    };
    // 5 chosen with 7 as the current room is a single Add, so a move needs no Remove before it.
    // Equal values just close the page, 0 and 0 included, and 0 chosen over 5 is the one case that
    // removes.
    for (auto [chosen, current, action] : { Case { 5, 0, A::Add }, Case { 5, -1, A::Add }, Case { 5, 7, A::Add },
             Case { 5, 5, A::Close }, Case { 0, 5, A::Remove }, Case { 0, 0, A::Close } }) {
        SCOPED_TRACE(std::to_string(chosen) + "/" + std::to_string(current));
        EXPECT_EQ(JVRoomSelection::decide(chosen, current), action);
    }
}

// Two static functions are tested: linesFor, which turns the cloud's answer into titled lines, and
// signalText, which formats the strength.
TEST(DeviceDetailInfoLinesTest, LinesFollowTheAnswerAndTheKindOfDevice)
{
    // Line values such as "Online nearby" are looked up in the app's texts, so these must be in
    // place first.
    testsupport::ScopedAppTexts texts;
    // Strength and mac sit one level down in extProperties, while ip and time zone are at the top.
    // For the first device all of them must still come out as lines.
    Value answer = Value::dict({ { "ip", "192.0.2.1" }, { "timezoneId", "Europe/Paris" },
        { "extProperties", Value::dict({ { "mac", "aa:bb" }, { "netStrength", "-61" } }) } });
    using Line = JVDeviceInfoViewController::Line;
    // The zone passed in, "Asia/Tokyo", is shown, although the answer names "Europe/Paris".
    EXPECT_EQ(JVDeviceInfoViewController::linesFor("d1", 0, true, false, "Asia/Tokyo", answer),
        (std::vector<Line> { { "virtual_dev_id", "d1" }, { "jv_wifi_strength", "-61" }, { "jv_ip_addr", "192.0.2.1" },
            { "jv_mac_addr", "aa:bb" }, { "jv_panel_device_tz", "Asia/Tokyo" } }));
    // A mesh node takes the zone of the answer and tells how it is online.
    auto mesh = JVDeviceInfoViewController::linesFor("m1", 12, true, true, "Asia/Tokyo", Value::dict({ { "mac", "cc" } }));
    EXPECT_EQ(mesh.back().titleKey, "jv_device_detail_mesh_online");
    EXPECT_EQ(mesh.back().value, "Online nearby");
    // The mac follows directly after the first line: this answer has neither strength nor address,
    // and no empty lines are made for them. The mac is at the top level here, not in
    // extProperties.
    EXPECT_EQ(mesh[1], (Line { "jv_mac_addr", "cc" }));

    struct Signal {
        const char* in;
        const char* out;
    };
    // 0 and below are read as dBm and 1 to 98 as percent; 99 gives no text. The whole string has
    // to be a number, so "-60x" and "5 " give nothing instead of being read up to the odd
    // character.
    for (auto [in, out] : { Signal { "-60", "-60dBm" }, Signal { "0", "0dBm" }, Signal { "1", "1%" }, Signal { "98", "98%" },
             Signal { "99", "" }, Signal { "", "" }, Signal { "weak", "" }, Signal { "-60x", "" }, Signal { "5 ", "" } })
        EXPECT_EQ(JVDeviceInfoViewController::signalText(in), out) << in;
}

namespace {

// A picture of w x h, left half red and right half blue.
UIImagePtr picture(double w, double h)
{
    // Opaque and at scale 1, so a point is a pixel: picture(400, 300) is exactly 400 x 300 pixels
    // whatever the screen's scale.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRect::make(0, 0, w / 2, h));
    context->setFillColor(UIColor::blueColor());
    context->fillRect(CGRect::make(w / 2, 0, w / 2, h));
    // The image has to be taken before the context is ended, and each Begin needs its End, or
    // later drawing would go to the wrong context.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Keeps each image the edit page reports, so a test can count the reports as well as look at the
// picture.
struct IconListener : JVDeviceDetailEditViewControllerDelegate {
    std::vector<UIImagePtr> icons;
    void iconImageChanged(const UIImagePtr& image) override { icons.push_back(image); }
};

} // namespace

// Hands pictures straight to the edit page, without album or crop screen, so the squaring seen
// here is the page's own work.
TEST_F(DeviceDetailRowsCloudTest, AnIconGoesToStorageAsASquareAndARefusedUploadChangesNothing)
{
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    auto listener = std::make_shared<IconListener>();
    edit->setDelegate(listener);

    edit->upLoadImage(picture(400, 300));
    ASSERT_TRUE(arrived([&] { return !edit->busy(); }));
    ASSERT_EQ(listener->icons.size(), 1u);
    // The middle 300 x 300 of the picture, scaled to 200: half red, half blue.
    const auto& square = listener->icons[0];
    EXPECT_EQ(square->size().width, 200);
    EXPECT_EQ(square->size().height, 200);
    // Held as a copy, because the same address is compared again after the refused upload.
    std::string url = device(kLamp)->deviceModel()->iconUrl();
    ASSERT_NE(url.find("/storage/DEVICE_ICON/"), std::string::npos) << url;
    // "/storage/" has 9 characters, so adding 9 to its position leaves the key under which the
    // cloud keeps the object.
    auto bytes = cloud->storedObject(url.substr(url.find("/storage/") + 9));
    ASSERT_TRUE(bytes);
    auto stored = UIImage::imageWithData(*bytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 200);
    // The square runs from x = 50 to 350 of the picture, and red meets blue at 200. That is 150
    // into the square, or 100 after scaling by 200/300, so x = 20 is red and x = 180 is blue. A
    // crop taken from one side or a blank picture would move or lose that border.
    EXPECT_NE(stored->pixelAt(20, 100), stored->pixelAt(180, 100));

    // The fault hits the upload to storage, which comes before the device's record can be given a
    // new address.
    cloud->injectFault(CloudFault::httpStatus("/storage/", 500, "full"));
    edit->upLoadImage(picture(300, 400));
    ASSERT_TRUE(arrived([&] { return !edit->busy(); }));
    settle();
    // Still the one from the first upload: the delegate hears of an icon only after it was stored.
    EXPECT_EQ(listener->icons.size(), 1u);
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    EXPECT_EQ(device(kLamp)->deviceModel()->iconUrl(), url);
}

// The whole way from the icon row: the choice, the album, the crop screen, the upload, and the
// notice that tells the rest of the app.
TEST_F(DeviceDetailRowsCloudTest, TheIconRowPicksAPictureFromTheAlbumAndTheCloudKeepsIt)
{
    // The photo library's folder and its access status are set for the whole process, so they are
    // prepared before the picker opens and put back at the end of the test.
    PHPhotoLibrary::setPicturesDirectory(dir / "pictures");
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    std::filesystem::create_directories(dir / "pictures");
    std::filesystem::copy_file(testsupport::sourceDir() / "tests/features/account/me/fixtures/portrait.png",
        dir / "pictures" / "portrait.png");
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    std::string before = device(kLamp)->deviceModel()->iconUrl();
    // The tiles hear of the new icon as of any change of the device's record.
    auto told = std::make_shared<std::vector<std::string>>();
    auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter().addObserver(observer, kNotificationGatewayInfoUpdate,
        [told](const NSNotification& n) { told->push_back(JVNotificationPayload::valueOf(n)["gwId"].stringValue()); });
    ASSERT_TRUE(tapId("edit_icon_row"));
    ASSERT_TRUE(showsId("select_album_cancel"));
    EXPECT_FALSE(showsId("select_from_camera")) << "no camera here: the album alone";
    ASSERT_TRUE(tapId("select_from_album"));
    // A picture in the album can be found by its file name; the album may need a moment to list
    // it.
    ASSERT_TRUE(until([&] { return showsId("portrait.png"); })) << UITestDriver::viewDump();
    ASSERT_TRUE(tapId("portrait.png"));
    ASSERT_TRUE(tapId("crop_done"));
    // Both conditions are needed: the address can change before the page has finished its work,
    // and no longer being busy doesn't by itself mean that the icon changed.
    ASSERT_TRUE(until([&] { return device(kLamp)->deviceModel()->iconUrl() != before && !edit->busy(); }));
    std::string url = device(kLamp)->deviceModel()->iconUrl();
    EXPECT_NE(url.find("/storage/DEVICE_ICON/"), std::string::npos) << url;
    auto stored = cloud->storedObject(url.substr(url.find("/storage/") + 9));
    ASSERT_TRUE(stored);
    auto picture = UIImage::imageWithData(*stored);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), picture->pixelHeight());
    EXPECT_TRUE(until([&] { return !told->empty(); }));
    // Exactly one notice and for this lamp, so the tiles aren't refreshed several times for one
    // icon.
    EXPECT_EQ(*told, std::vector<std::string> { kLamp });
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    PHPhotoLibrary::setPicturesDirectory({});
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
}

// The camera road from the icon row: a granted camera takes the picture in
// front of it to the cloud; a refused one shows the alert leading to the
// settings; a shutter that finds no picture closes the camera and shows
// nothing.
TEST_F(DeviceDetailRowsCloudTest, TheIconRowTakesAPhotoWithTheCamera)
{
    // The camera's source and access status are static too. They are reset in a destructor because
    // the loop below has many ASSERTs that can leave the test early.
    struct CameraReset {
        ~CameraReset()
        {
            AVCaptureDeviceInput::setDefaultSource(nullptr);
            AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::NotDetermined);
        }
    } reset;
    RowEventsRecorder::Listening events;
    testsupport::LogLinesCapture capture;
    // Gives this module's log lines as "level message" and drops those of other modules, which may
    // log at the same time.
    auto logged = [&] {
        std::vector<std::string> lines;
        for (const auto& info : capture.entries())
            if (info["module"].stringValue() == "JVDeviceDetailModule")
                lines.push_back(std::to_string(info["level"].intValue()) + " " + info["message"].stringValue());
        return lines;
    };
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    const std::string alertTitle = jv_localized("jv_set_photo");
    struct Case {
        const char* name;
        AVAuthorizationStatus access;
        UIImagePtr seen;
        bool uploads;
        bool alert;
        std::vector<std::string> logs;
    };
    // The refused row has a picture in front of the camera as well, so what stops it is the access
    // and not a missing picture. The granted row comes last, as it alone changes the icon.
    for (const auto& c : std::vector<Case> {
             { "refused", AVAuthorizationStatus::Denied, picture(400, 300), false, true, {} },
             { "no picture", AVAuthorizationStatus::Authorized, nullptr, false, false, { "3 JVAvatarCameraErrorDomain:12" } },
             { "granted", AVAuthorizationStatus::Authorized, picture(400, 300), true, false, {} },
         }) {
        SCOPED_TRACE(c.name);
        AVCaptureDevice::setAuthorizationStatus(c.access);
        AVCaptureDeviceInput::setDefaultSource(AVCapturePictureSource::sourceWithPicture(c.seen));
        // Events and log lines are cleared for each row, since one recorder and one capture serve
        // the whole loop.
        RowEventsRecorder::recorded().clear();
        capture.clear();
        const std::string before = device(kLamp)->deviceModel()->iconUrl();
        const std::size_t updates = cloud->receivedCount("jarvo.m.device.update");
        ASSERT_TRUE(tapId("edit_icon_row"));
        ASSERT_TRUE(tapId("select_from_camera")) << UITestDriver::viewDump();
        settle();
        // The event belongs to the choice of the camera, so it is expected in each row, also where
        // access is refused.
        EXPECT_TRUE(std::ranges::any_of(RowEventsRecorder::recorded(),
            [](const auto& e) { return e.first == "59854d971407f10ebe5b80fc945cc33f" && e.second["sourceType"].intValue() == 1; }));
        if (c.access == AVAuthorizationStatus::Denied) {
            EXPECT_FALSE(showsId("camera_shutter")) << "no camera without access";
        } else {
            ASSERT_TRUE(until([&] { return showsId("camera_shutter"); })) << UITestDriver::viewDump();
            ASSERT_TRUE(tapId("camera_shutter"));
            // The picture is taken after the tap, and the crop screen or the closing of the camera
            // follows from it.
            settle();
            if (c.uploads) {
                ASSERT_TRUE(tapId("crop_done"));
                ASSERT_TRUE(until([&] { return device(kLamp)->deviceModel()->iconUrl() != before && !edit->busy(); }));
                std::string url = device(kLamp)->deviceModel()->iconUrl();
                ASSERT_NE(url.find("/storage/DEVICE_ICON/"), std::string::npos) << url;
                auto stored = cloud->storedObject(url.substr(url.find("/storage/") + 9));
                ASSERT_TRUE(stored);
                auto square = UIImage::imageWithData(*stored);
                ASSERT_TRUE(square);
                EXPECT_EQ(square->pixelWidth(), square->pixelHeight());
            }
            ASSERT_TRUE(until([&] { return !showsId("camera_shutter"); })) << "the camera closes";
        }
        // An empty list is a check too: neither the refusal nor the good photo may leave a line
        // from this module.
        EXPECT_EQ(logged(), c.logs);
        // The alert's title and its "sure" button have to appear together, and only in the refused
        // row.
        EXPECT_EQ(bool(UITestDriver::findViewWithText(alertTitle)), c.alert);
        EXPECT_EQ(showsId("sure"), c.alert);
        if (c.alert) {
            // Cancel closes the alert and stays in the app; left open, it would be in the way of
            // the next row.
            ASSERT_TRUE(tapId("cancel"));
        }
        settle();
        EXPECT_EQ(nav->topViewController(), edit);
        // Without an upload, the address must be the old one and no update may have been asked
        // for, not even one that failed.
        if (!c.uploads) {
            EXPECT_EQ(device(kLamp)->deviceModel()->iconUrl(), before);
            EXPECT_EQ(cloud->receivedCount("jarvo.m.device.update"), updates);
        }
    }
}

// The framed picture on top opens the same choice as the icon row; the
// rename dialog's confirm waits for a name.
TEST_F(DeviceDetailRowsCloudTest, TheIconHeaderOpensTheIconChoiceAndTheRenameWaitsForAName)
{
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    auto icon = UITestDriver::findViewWithAccessibilityIdentifier("edit_icon");
    ASSERT_TRUE(icon);
    // The frame's width and the red part of its colour are checked; 0xF0 / 255 is about 0.941, and
    // the small tolerance covers rounding.
    EXPECT_DOUBLE_EQ(icon->layer()->borderWidth(), 0.5);
    ASSERT_TRUE(icon->layer()->borderColor());
    EXPECT_NEAR(icon->layer()->borderColor()->red(), double(0xF0) / 255, 1e-6);

    ASSERT_TRUE(tapId("edit_name"));
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
    ASSERT_TRUE(field);
    auto confirm = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_confirm"));
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isEnabled()) << "the current name is in the field";
    field->setText("");
    // Setting the text from code doesn't send the event that typing would, so it is sent by hand.
    // The dialog sets the button's state when it hears it.
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_FALSE(confirm->isEnabled()) << "nothing to confirm";
    const std::size_t renames = cloud->receivedCount("s.m.gw.name.update");
    // The tap itself succeeds, as the button is on screen; being disabled, it must send nothing.
    // The unchanged count after settling shows that.
    ASSERT_TRUE(tapId("edit_name_confirm"));
    settle();
    EXPECT_EQ(cloud->receivedCount("s.m.gw.name.update"), renames);
    field->setText("Lamp");
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_TRUE(confirm->isEnabled());
    // Closes the dialog without confirming, so "Lamp" is never sent and the icon below isn't
    // covered.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    ASSERT_TRUE(tapId("edit_icon"));
    EXPECT_TRUE(showsId("select_album_cancel")) << "the picture opens the icon choice";
    ASSERT_TRUE(tapId("select_album_cancel"));
    settle();
    EXPECT_FALSE(showsId("select_album_cancel"));

    // A member's picture opens nothing.
    nav->popToRootViewControllerAnimated(false);
    settle();
    // The same page is opened once more as a member, after going back to the root, so it is built
    // anew with the member's rights.
    loadAs(member, "member-uid");
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    ASSERT_TRUE(tapId("edit_icon"));
    EXPECT_FALSE(showsId("select_album_cancel"));
}

// Each row can still be tapped, but none may open a dialog, a page or a choice.
TEST_F(DeviceDetailRowsCloudTest, AMemberSeesTheEditPageReadOnly)
{
    loadAs(member, "member-uid");
    openLamp();
    ASSERT_TRUE(tapId("details_list_0_0"));
    auto edit = std::dynamic_pointer_cast<JVDeviceDetailEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->canEdit());
    ASSERT_TRUE(tapId("edit_name"));
    EXPECT_FALSE(showsId("edit_name_field"));
    ASSERT_TRUE(tapId("edit_room"));
    EXPECT_EQ(nav->topViewController(), edit);
    ASSERT_TRUE(tapId("edit_icon_row"));
    EXPECT_FALSE(showsId("select_from_album")) << "no picture to choose for a member";
    // Goes past the row and calls the page directly, to show that the upload itself checks the
    // member's rights and not just the tap.
    edit->upLoadImage(picture(100, 100));
    settle();
    // Compared with 0 and not with an earlier count: nothing in this test may update the device.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.update"), 0u);
}

// The cell is used without a page: first with more services than fit on one page, then reloaded
// with none.
TEST(DeviceDetailGridCellTest, MoreThanFourServicesPageWithDotsAndNoneShowTheEmptyView)
{
    testsupport::ScopedAppResources resources;
    auto cell = std::make_shared<JVDeviceDetailGridCell>();
    // The subviews have to exist before the frame is set and data is loaded, since the checks
    // below reach into them.
    cell->jv_initViewIfNeeded();
    cell->setFrame({ 0, 0, 375, 126 });
    Value items = Value::array();
    // Six services fill one page of four and start a second, which gives the two dots.
    for (int i = 0; i < 6; ++i)
        items.append(Value::dict({ { "name", "Service " + std::to_string(i) }, { "imageKey", "" }, { "url", "" } }));
    cell->loadData(items);
    cell->layoutIfNeeded();
    ASSERT_TRUE(cell->pageControl());
    EXPECT_FALSE(cell->pageControl()->isHidden());
    EXPECT_EQ(cell->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(cell->pageControl()->currentPage(), 0);
    // Of the cell's 126 points the grid keeps 106, and 20 are left for the dots.
    EXPECT_DOUBLE_EQ(cell->collectionView()->frame().size.height, 106) << "the dots take the strip under the grid";
    EXPECT_TRUE(cell->emptyView()->isHidden());

    // The same cell is loaded again, so this also shows that the earlier grid is hidden and not
    // left behind the empty view.
    cell->loadData(Value::array());
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->collectionView()->isHidden());
    EXPECT_FALSE(cell->emptyView()->isHidden());
    ASSERT_TRUE(cell->emptyView()->imageView()->image()) << "the empty grid's picture is in the bundle";
    EXPECT_EQ(cell->emptyView()->imageView()->image(), UIImage::imageNamed(JVDeviceDetailGridEmptyView::kPicture));
}
