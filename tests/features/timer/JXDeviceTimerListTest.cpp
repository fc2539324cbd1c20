// The category timer list in a headless window against the local cloud:
// the panel's parameters, row texts, the category records' repeat texts,
// the mesh veil's rule, timers added, edited, switched and deleted through
// the screens, a refused switch and delete undone, a member without rights
// refused, the 30-timer limit, and the list veiled for a mesh device.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/JVTimerProtocolImpl.h"
#include "features/timer/category/JXDeviceTimerListCell.h"
#include "features/timer/category/JXDeviceTimerListView.h"
#include "features/timer/category/JXDeviceTimerListViewController.h"
#include "features/timer/category/JXMaskView.h"
#include "features/timer/category/JXTimerCategoryModels.h"
#include "features/timer/category/JXTimerMaskRule.h"
#include "features/timer/detail/JVTimerDetailViewController.h"
#include "features/timer/service/JVTimerNotifications.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Timer/JarvoSmartTimer.h"
#include "tests/features/timer/TimerWindowFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudTimerCalls.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/empty/JVEmptyView.h"

namespace {

// The help pages the mask's link asks for.
class TimerHelpDomains : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(TimerHelpDomains, NSObject)
public:
    // Static, so the test can read the record without holding the instance that the module
    // registry makes from the class name. It outlives a single test, so a test clears it before
    // use.
    static inline std::vector<std::string> opened;
    // The methods with empty bodies call neither callback and record nothing, so a link that went
    // through one of them would leave the record empty and fail the comparison.
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure) override {}
    void getDomainWithBizCode(const std::string&, const std::optional<std::string>&, JVDomainQuery::EntrySuccess,
        JVDomainQuery::Failure) override
    {
    }
    void getURLWithKey(const std::string&, JVDomainQuery::URLSuccess, JVDomainQuery::Failure) override {}
    // Each call becomes one string: business code, key, extra path, params and title, joined by
    // slashes. A missing key or title is written as a dash and nil params as the word nil, so code
    // faq with key timer and nothing else gives "faq/timer//nil/-". The Done callback is not
    // called.
    void gotoWebViewWithBizCode(const std::string& bizCode, const std::optional<std::string>& key,
        const std::string& extPath, const Value& params, const std::optional<std::string>& title, Done,
        JVDomainQuery::Failure) override
    {
        opened.push_back(bizCode + "/" + key.value_or("-") + "/" + extPath + "/" + (params.isNil() ? "nil" : params.toJSON())
            + "/" + title.value_or("-"));
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure) override {}
};
JV_REGISTER_CLASS(TimerHelpDomains);

// One on/off point. rangeKeys and rangeValues run in parallel: key true sits at index 0 beside
// "On", key false at index 1 beside "Off". A timer holding { "1": true } therefore reads "Power:On
// ", which the row text checks rely on.
Value lampData()
{
    return Value::array({ Value::dict({ { "dpName", "Power" }, { "dpId", "1" }, { "selected", 0 },
        { "rangeKeys", Value::array({ true, false }) }, { "rangeValues", Value::array({ "On", "Off" }) } }) });
}

// The category here must stay the same as the default category of addTimers and keptGroups;
// otherwise the list would ask for a category the helpers never fill. The background is what the
// top bar colour check in the add and edit test depends on.
Value lampConfig()
{
    return Value::dict({ { "category", "schedule" }, { "data", lampData() },
        { "timerConfig", Value::dict({ { "background", "#F5B400" } }) } });
}

// The tests compare two sides of the same data: list->list() is what the screen holds,
// keptGroups() is what the cloud kept. openList sets nav, and back() and the tests then read the
// top screen from it.
class CategoryTimerListTest : public TimerWindowFixture {
protected:
    // The list as a panel's gotoDpAlarm pushes it over the panel.
    std::shared_ptr<JXDeviceTimerListViewController> openList(const std::string& devId = kLamp,
        const JXDeviceTimerListViewController::MemberLister& lister = {}, Value params = Value())
    {
        // A bare controller takes the panel's place, so the list is pushed over something and can
        // be left again. Each call makes a new navigation stack and replaces the window's root,
        // which lets one test open several lists in turn.
        auto root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
        // By default the device is its own gateway, so both ids are the same. When params are
        // given they are used whole and devId is ignored.
        if (params.isNil())
            params = Value::dict({ { "gwId", devId }, { "devId", devId }, { "config", lampConfig() } });
        if (lister) {
            // The seam is set before the screen loads, as the service would.
            auto list = JVTimerProtocolImpl::categoryListWithParams(params);
            list->setMemberLister(lister);
            nav->pushViewController(list, true);
        } else {
            // Without a lister the list takes the app's own route. gotoDpAlarm finds the
            // navigation controller by itself and returns false when there is none, so the
            // window's root must be set and settled before this call.
            JVTimerProtocolImpl service;
            EXPECT_TRUE(service.gotoDpAlarm(params));
        }
        settle();
        // The cast gives null if another screen is on top. EXPECT only records that and the null
        // is returned, so callers assert the list before they use it.
        auto list = std::dynamic_pointer_cast<JXDeviceTimerListViewController>(nav->topViewController());
        EXPECT_TRUE(list);
        return list;
    }

    void addTimers(int count, const std::string& category = "schedule")
    {
        // Timers go straight to the cloud through the SDK, so a list already open does not learn
        // of them until it loads again.
        JarvoSmartTimer timers;
        for (int i = 0; i < count; ++i) {
            // The hour is the index modulo 24, padded to two digits: 0 gives "00:00", 9 gives
            // "09:00", and 24 gives "00:00" again. Numbering restarts with each call, so times are
            // not unique across 29 timers or across two calls.
            std::string time = (i % 24 < 10 ? "0" : "") + std::to_string(i % 24) + ":00";
            // Each add is waited for before the next is sent, so the timers reach the cloud in
            // index order.
            Answer added = wait([&](auto done, auto failed) {
                timers.addTimerWithTask(category, Value("1111111"), kLamp, Value(time), Value::dict({ { "1", true } }),
                    Value("Europe/Berlin"), false, Value(), done, failed);
            });
            // A failed ASSERT leaves only this helper, not the test that called it. The test goes
            // on and then fails where it waits for the expected number of timers.
            ASSERT_EQ(added.successes, 1) << (added.error ? added.error->message() : "");
        }
    }

    Value keptGroups(const std::string& category = "schedule")
    {
        // Reads the cloud's store directly under the owner's uid, so the answer does not depend on
        // who is signed in or on what the screen shows. A category that is absent or of another
        // form becomes an empty array, so callers can count and loop without a check.
        Value groups = cloud->timers().categoriesOf("owner-uid", kLamp)[category]["groups"];
        return groups.isArray() ? groups : Value::array();
    }

    void back()
    {
        auto top = nav->topViewController();
        ASSERT_TRUE(top);
        // Runs the bar's back action directly, which leaves the top screen without saving.
        jv_naviBackItemAction(*top, nullptr);
        settle();
    }

    std::shared_ptr<UISwitch> rowSwitch()
    {
        // Gives null when no row is shown. With several rows, which share this identifier, it
        // gives just one of them, so tests that use it check all the timers rather than assume a
        // row.
        return std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("schedule_open"));
    }

    std::shared_ptr<UINavigationController> nav;
};

TEST_F(CategoryTimerListTest, RepeatTextsOfTheCategoryRecords)
{
    struct Case {
        const char* loops;
        std::string expected;
    };
    // Position 0 is Sunday and position 6 is Saturday. "1000001" has ones at 0 and 6, giving
    // Sunday then Saturday. "0x1" is short and has a stray character: only position 2 counts,
    // giving Tuesday. In "011111111" the two characters past the seventh add no day.
    const Case cases[] = {
        { "", jv_localized("clock_timer_once") },
        { "0000000", jv_localized("clock_timer_once") },
        { "1111111", jv_localized("clock_timer_everyday") },
        { "1000001", jv_localized("single_week_seven") + "," + jv_localized("single_week_six") },
        { "0100010", jv_localized("single_week_one") + "," + jv_localized("single_week_five") },
        { "0x1", jv_localized("single_week_two") },
        { "011111111", jv_localized("single_week_one") + "," + jv_localized("single_week_two") + "," +
              jv_localized("single_week_three") + "," + jv_localized("single_week_four") + "," +
              jv_localized("single_week_five") + "," + jv_localized("single_week_six") },
        { "111111111", jv_localized("clock_timer_everyday") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JXTimerCategoryGroupListModel::getLoopsLocalizedString(c.loops), c.expected) << c.loops;

    auto group = JXTimerCategoryGroupListModel::modelWithJSON(Value::dict({ { "groupId", "g1" }, { "sTime", "07:00" },
        { "eTime", "08:00" }, { "status", "1" }, { "loops", "1000001" } }));
    EXPECT_EQ(group.groupId, "g1");
    EXPECT_TRUE(group.status) << "a status of 1 in any form";
    // Compared with plain English text, unlike the table above, so this line also depends on the
    // tests running in English.
    EXPECT_EQ(group.loopsString, "Sun,Sat");
    // Missing loops differ from empty loops: a record without the field has no text at all, while
    // an empty string in the table above reads as a one-time timer. A status of 2 is not taken as
    // on.
    auto bare = JXTimerCategoryGroupListModel::modelWithJSON(Value::dict({ { "status", 2 } }));
    EXPECT_FALSE(bare.status);
    EXPECT_TRUE(bare.loopsString.empty()) << "no loops, no text";

    // The stray string is not dropped but becomes a record with an empty category, so index 2 of
    // the result is still index 2 of the input. The status "1" given as text is read as the number
    // 1.
    auto categories = JXTimerCategoryModel::modelArrayWithJSON(Value::array({ Value::dict({ { "category", "schedule" },
        { "status", "1" }, { "name", "Plan" }, { "click", true } }), Value("stray"), Value::dict({ { "status", 0 } }) }));
    ASSERT_EQ(categories.size(), 3u) << "positions follow the array";
    EXPECT_EQ(categories[0].category, "schedule");
    EXPECT_EQ(categories[0].status, 1);
    EXPECT_TRUE(categories[0].click);
    EXPECT_TRUE(categories[1].category.empty());
    EXPECT_EQ(categories[2].status, 0);
}

TEST_F(CategoryTimerListTest, TheServiceReadsThePanelsParameters)
{
    struct Case {
        const char* what;
        Value params;
        bool isGroup;
        std::string devId, groupId, category;
        std::size_t properties;
    };
    // Three entries, of which one counts: the lamp's point is kept, the string is no dictionary,
    // and the last has no dpId. The case that uses this therefore expects one property.
    Value mixedData = Value::array({ lampData()[0], Value("stray"), Value::dict({ { "dpName", "No id" } }) });
    // For a group, devId is replaced by the group id, so "d" with group "42" yields "42" in both
    // fields. The number 42 is turned into text, and a flag of 1 counts as true. Without the flag
    // the group id is dropped. A devId of 7.5 or a category of 3 gives an empty string instead of
    // a converted number.
    const Case cases[] = {
        { "a device", Value::dict({ { "gwId", "gw" }, { "devId", "d" }, { "config", lampConfig() } }), false, "d", "", "schedule", 1 },
        { "a group names the group in devId", Value::dict({ { "devId", "d" }, { "groupId", "42" }, { "isGroup", true },
              { "config", lampConfig() } }), true, "42", "42", "schedule", 1 },
        { "the web panel's numeric flag and group id", Value::dict({ { "devId", "" }, { "groupId", 42 }, { "isGroup", 1 } }),
            true, "42", "42", "", 0 },
        { "a group id without the flag stays a device", Value::dict({ { "devId", "d" }, { "groupId", "42" } }), false, "d", "", "", 0 },
        { "points that are not dictionaries or lack an id are skipped",
            Value::dict({ { "devId", "d" }, { "config", Value::dict({ { "category", "c" }, { "data", mixedData } }) } }),
            false, "d", "", "c", 1 },
        { "a config of another form", Value::dict({ { "devId", "d" }, { "config", Value::array({ 1 }) } }), false, "d", "", "", 0 },
        { "values of other forms", Value::dict({ { "devId", 7.5 }, { "config", Value::dict({ { "category", 3 }, { "data", "x" } }) } }),
            false, "", "", "", 0 },
        { "nothing", Value(), false, "", "", "", 0 },
    };
    for (const auto& c : cases) {
        auto list = JVTimerProtocolImpl::categoryListWithParams(c.params);
        // Set before the view loads, so the group cases get an immediate failure as their member
        // list instead of asking the real source.
        list->setMemberLister([](const std::string&, auto, auto failure) { failure(); });
        // Loads the screen without a window or a navigation controller; the parameters can be read
        // from the controller alone.
        list->loadViewIfNeeded();
        EXPECT_EQ(list->isGroup(), c.isGroup) << c.what;
        EXPECT_EQ(list->devId(), c.devId) << c.what;
        EXPECT_EQ(list->groupId(), c.groupId) << c.what;
        EXPECT_EQ(list->category(), c.category) << c.what;
        EXPECT_EQ(list->propertyDict().size(), c.properties) << c.what;
    }
    // openList is not called in this test, so there is no navigation controller to push on and the
    // call has to report false.
    JVTimerProtocolImpl service;
    EXPECT_FALSE(service.gotoDpAlarm(Value::dict({ { "devId", "d" } }))) << "no navigation controller on top: nothing shown";
}

TEST_F(CategoryTimerListTest, RowTextsModeTextsAndTimes)
{
    // The map is keyed by dpId as text, and the expected texts follow that order: "1" Power, then
    // "2" Level. As these are strings, an id of "10" would come before "2".
    std::map<std::string, JVDeviceProperty> properties;
    for (auto& p : JVDeviceProperty::propertiesOf(Value::array({ lampData()[0],
             Value::dict({ { "dpName", "Level" }, { "dpId", "2" }, { "rangeKeys", Value::array({ 10, 100 }) },
                 { "rangeValues", Value::array({ "Low", "High" }) } }) })))
        properties[p.dpId] = p;
    struct ModeCase {
        const char* what;
        Value dps;
        std::string expected;
    };
    // A value is looked up in rangeKeys and shown from rangeValues at the same index: 100 is at
    // index 1, so Level reads "High". 55 matches no key, so only the name and colon remain. Each
    // point ends in a space, including the last, and the row texts below keep it.
    const ModeCase modes[] = {
        { "both set", Value::dict({ { "1", false }, { "2", 100 } }), "Power:Off Level:High " },
        { "a point left alone shows its first value", Value::dict({ { "1", false } }), "Power:Off Level:Low " },
        { "a value without a text shows nothing", Value::dict({ { "1", true }, { "2", 55 } }), "Power:On Level: " },
        { "points of another form", Value("x"), "Power:On Level:Low " },
    };
    for (const auto& c : modes)
        EXPECT_EQ(JXDeviceTimerListView::modeText(properties, c.dps), c.expected) << c.what;
    // The text is built from the panel's properties, not from the timer's points: with no
    // properties a stored value shows nothing.
    EXPECT_EQ(JXDeviceTimerListView::modeText({}, Value::dict({ { "1", true } })), "");
    // A panel's point without values: its first value is nothing, never a read past the list.
    auto bare = JVDeviceProperty::propertyWithDict(Value::dict({ { "dpName", "Mode" }, { "dpId", "3" }, { "selected", -1 },
        { "rangeKeys", Value::array() }, { "rangeValues", Value::array() } }));
    // Both ways into the empty lists are tried: no stored value, which asks for the first entry,
    // and then "eco", which no key matches.
    EXPECT_EQ(JXDeviceTimerListView::modeText({ { "3", bare } }, Value::dict()), "Mode: ");
    EXPECT_EQ(JXDeviceTimerListView::modeText({ { "3", bare } }, Value::dict({ { "3", "eco" } })), "Mode: ");

    JVTimerModel timer;
    timer.time = "19:05";
    timer.timezoneId = "Asia/Tokyo";
    struct RowCase {
        const char* what;
        std::string alias, loops, mode, expected;
    };
    // The lines are note, repeat text and points, joined by line breaks. An empty part takes its
    // line break with it, so a timer without a note starts with its repeat text. "0111110" sets
    // positions 1 to 5, Monday to Friday, which has a text of its own.
    const RowCase rows[] = {
        { "note, days and points", "Wake", "0111110", "Power:On ", "Wake\n" + jv_localized("clock_timer_weekday") + "\nPower:On " },
        { "once", "", "0000000", "", jv_localized("clock_timer_once") },
        { "no note: no leading line", "", "1111111", "Power:On ", jv_localized("clock_timer_everyday") + "\nPower:On " },
    };
    for (const auto& c : rows) {
        timer.aliasName = c.alias;
        timer.loops = c.loops;
        EXPECT_EQ(JXDeviceTimerListCell::rowText(timer, c.mode), c.expected) << c.what;
    }
    // Only the order of the two heights is checked, so a change of font size does not break the
    // test. The empty text must be exactly 0.
    EXPECT_GT(JXDeviceTimerListCell::heightWithString("a\nb"), JXDeviceTimerListCell::heightWithString("a"));
    EXPECT_EQ(JXDeviceTimerListCell::heightWithString(""), 0);

    // The first flag asks for the 24-hour form, the second for the Chinese order. In the 12-hour
    // form 19:05 becomes 19 - 12 = 7, padded to "07:05 PM". The stored time is shown unshifted
    // although the timer names the Tokyo time zone.
    EXPECT_EQ(JXDeviceTimerListCell::timeText(timer, true, false), "19:05");
    EXPECT_EQ(JXDeviceTimerListCell::timeText(timer, false, false), "07:05 PM");
    EXPECT_EQ(JXDeviceTimerListCell::timeText(timer, false, true).substr(0, 2), "PM") << "the day period first in Chinese";
    timer.time = "7 o'clock";
    EXPECT_EQ(JXDeviceTimerListCell::timeText(timer, false, false), "7 o'clock") << "an unreadable time shows as it is";
}

TEST_F(CategoryTimerListTest, TheMeshVeilsRule)
{
    // The fields are filled by position, so reordering them in the struct would silently change
    // these facts. The variants below copy this one and switch off only what they name, so a
    // failing case points to a single cause.
    JXTimerMaskFacts online { true, 0, true, true, true, true };
    JXTimerMaskFacts cloudOffline = online;
    cloudOffline.cloudOnline = false;
    JXTimerMaskFacts parentGone = online;
    // Two facts are cleared together, since a gateway the cache does not hold cannot be known to
    // be online.
    parentGone.parentCached = false;
    parentGone.parentOnline = false;
    JXTimerMaskFacts parentOffline = online;
    parentOffline.parentOnline = false;
    JXTimerMaskFacts offline = online;
    offline.online = false;
    // Default facts describe a member the cache does not hold. The group rule passes over such a
    // member instead of counting it as offline.
    JXTimerMaskFacts uncached;

    struct DeviceCase {
        const char* what;
        std::uint64_t kind;
        JXTimerMaskFacts facts;
        bool veiled;
    };
    // The proprietary rows differ only in the cloud connection. The SIG rows need three things at
    // once: gateway cached, gateway online and the device itself online; losing one of them is
    // enough for the veil.
    const DeviceCase devices[] = {
        { "a Wi-Fi device is never veiled", 0, cloudOffline, false },
        { "proprietary mesh without the cloud", 6, cloudOffline, true },
        { "proprietary mesh with the cloud", 6, online, false },
        { "SIG mesh whose gateway is not cached", 12, parentGone, true },
        { "SIG mesh whose gateway is offline", 12, parentOffline, true },
        { "SIG mesh offline itself", 12, offline, true },
        { "SIG mesh online behind an online gateway", 12, online, false },
    };
    for (const auto& c : devices)
        EXPECT_EQ(JXTimerMaskRule::deviceNeedsMask(c.kind, c.facts), c.veiled) << c.what;

    using Members = std::optional<std::vector<JXTimerMaskFacts>>;
    // members has two empty forms that must not be mixed up: nullopt means the list could not be
    // fetched, an empty vector means it was fetched and holds nobody.
    struct GroupCase {
        const char* what;
        std::uint64_t kind;
        Members members;
        bool veiled;
    };
    // Group kinds are numbered apart from device kinds: proprietary mesh is 1 here and 6 above,
    // SIG mesh 3 here and 12 above. A proprietary group is veiled as soon as one known member
    // fails, so an empty list passes. A SIG group needs at least one member that passes, so an
    // empty list is veiled.
    const GroupCase groups[] = {
        { "a Wi-Fi group", 0, std::nullopt, false },
        { "proprietary: list failed", 1, std::nullopt, true },
        { "proprietary: empty list", 1, Members(std::vector<JXTimerMaskFacts> {}), false },
        { "proprietary: all online", 1, Members(std::vector<JXTimerMaskFacts> { online, online }), false },
        { "proprietary: one cloud-offline member", 1, Members(std::vector<JXTimerMaskFacts> { online, cloudOffline }), true },
        { "proprietary: an uncached member is skipped", 1, Members(std::vector<JXTimerMaskFacts> { uncached, online }), false },
        { "SIG: one member online behind an online gateway", 3, Members(std::vector<JXTimerMaskFacts> { parentGone, online }), false },
        { "SIG: no member passes", 3, Members(std::vector<JXTimerMaskFacts> { parentGone, parentOffline, offline }), true },
        { "SIG: no members", 3, Members(std::vector<JXTimerMaskFacts> {}), true },
        { "SIG: list failed", 3, std::nullopt, true },
    };
    for (const auto& c : groups)
        EXPECT_EQ(JXTimerMaskRule::groupNeedsMask(c.kind, c.members), c.veiled) << c.what;
}

TEST_F(CategoryTimerListTest, TimersAddedEditedSwitchedAndDeletedThroughTheScreens)
{
    // Has to exist before openList, because the load it counts already runs while the list is
    // being opened.
    devicekit::NotificationRecorder notices({ KNotificationLinkageTimeUpdate });
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); })) << "no timers: the empty view";
    EXPECT_FALSE(list->listView()->emptyView()->isHidden());
    // With no timers the empty view brings its own add button, so the list's button stays hidden
    // until there is a row.
    EXPECT_TRUE(list->listView()->addTimerButton()->isHidden());
    EXPECT_TRUE(list->listView()->tableHeaderView()->isHidden());
    EXPECT_EQ(notices.count(KNotificationLinkageTimeUpdate), 1u) << "a load is announced";
    EXPECT_TRUE(list->maskView() == nullptr) << "a Wi-Fi lamp is never veiled";
    ASSERT_TRUE(nav->topViewController());
    ASSERT_TRUE(jv_topBarBackgroundColor(*list)) << "the panel's colour on the top bar";
    EXPECT_TRUE(jv_topBarBackgroundColor(*nav));

    // Add: the empty view's button, the detail screen, a time, save.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_empty_add"));
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail screen becomes ready some time after it is pushed, so the time is set only after
    // that.
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    detail->viewModel()->setTime("06:30");
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; })) << "a saved timer returns to the list";
    // Returning to the list and its new load are separate steps, so they are waited for one after
    // the other. Checking the size right after the return could still see the old, empty list.
    ASSERT_TRUE(until([&] { return list->list().size() == 1; })) << "the list reads the cloud again";
    ASSERT_EQ(keptGroups().count(), 1u);
    EXPECT_EQ(keptGroups()[0]["timers"][0]["time"], Value("06:30"));
    EXPECT_TRUE(list->emptyView()->isHidden());
    EXPECT_FALSE(list->listView()->addTimerButton()->isHidden());
    // The time follows the 12 or 24 hour setting, so either form is accepted.
    EXPECT_TRUE(UITestDriver::findViewWithText("06:30") || UITestDriver::findViewWithText("06:30 AM"));
    // Only the time was set on the detail screen, so the row shows the rest as it was offered: no
    // note, no repeat days and the point's first value.
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("clock_timer_once") + "\nPower:On "));

    // Switch off through the row.
    auto sw = rowSwitch();
    ASSERT_TRUE(sw);
    ASSERT_TRUE(sw->isOn());
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    // The cloud's copy and the list's copy are waited for apart, since the list changes only when
    // the answer is back.
    ASSERT_TRUE(until([&] { return !keptGroups()[0]["timers"][0]["status"].boolValue(); }));
    ASSERT_TRUE(until([&] { return !list->list()[0]->status; }));

    // Edit the disabled timer: it stays disabled.
    list->listView()->tableView_didSelectRowAtIndexPath(*list->listView()->tableView(), NSIndexPath::indexPathForRow_inSection(0, 0));
    settle();
    detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    EXPECT_TRUE(detail->viewModel()->forEdit());
    detail->viewModel()->setTime("07:45");
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == list; }));
    // The size is 1 before and after the edit, so the new time is part of the condition; the size
    // alone would be met by the old list at once.
    ASSERT_TRUE(until([&] { return list->list().size() == 1 && list->list()[0]->time == "07:45"; }));
    EXPECT_EQ(keptGroups()[0]["timers"][0]["time"], Value("07:45"));
    EXPECT_FALSE(keptGroups()[0]["timers"][0]["status"].boolValue()) << "saving a disabled timer keeps it disabled";
    // Looked up again because the row may have been built anew when the list reloaded.
    sw = rowSwitch();
    ASSERT_TRUE(sw);
    EXPECT_FALSE(sw->isOn());

    // Delete the only timer: the empty views come back, then the list reloads.
    list->listView()->tableView_commitEditingStyle_forRowAtIndexPath(*list->listView()->tableView(),
        UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow_inSection(0, 0));
    // The swipe is played by calling the table's commit method, so the test waits for both
    // results: the group gone from the cloud and the row's timer gone from the list.
    ASSERT_TRUE(until([&] { return keptGroups().count() == 0 && list->list().empty(); }));
    ASSERT_TRUE(until([&] { return !list->emptyView()->isHidden(); }));
    EXPECT_EQ(list->listView()->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(CategoryTimerListTest, ARefusedSwitchAndDeleteAreUndone)
{
    addTimers(2);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->list().size() == 2; }));
    auto sw = rowSwitch();
    ASSERT_TRUE(sw);
    ASSERT_TRUE(sw->isOn());

    // Injected after the list has loaded and bound to one call name, so only the status update is
    // refused and loads still work.
    cloud->injectFault(CloudFault::serverError("jarvo.m.timer.group.status.update", "SERVER_BUSY", "The cloud is busy"));
    ASSERT_TRUE(UITestDriver::tapView(*sw));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "The cloud is busy"; })) << "the cloud's own message";
    EXPECT_TRUE(sw->isOn()) << "the switch turned back";
    // Either row could own the tapped switch, so all timers are checked, first in the list and
    // then in the cloud.
    for (const auto& timer : list->list())
        EXPECT_TRUE(timer->status);
    Value groups = keptGroups();
    for (const Value& group : groups.arrayValue())
        EXPECT_TRUE(group["timers"][0]["status"].boolValue());
    // Clears the message on show, so the next refusal starts with none.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The fault is used up by one call: the same delete further down goes through although nothing
    // is reset in between.
    cloud->injectFault(CloudFault::serverError("jarvo.m.timer.group.remove", "SERVER_BUSY", "Try again later"));
    list->listView()->tableView_commitEditingStyle_forRowAtIndexPath(*list->listView()->tableView(),
        UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow_inSection(1, 0));
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "Try again later"; }));
    EXPECT_EQ(list->list().size(), 2u);
    // The list's data and the table's rows are checked separately, as undoing only one of them
    // would leave the two out of step.
    EXPECT_EQ(list->listView()->tableView()->numberOfRowsInSection(0), 2) << "the swiped row is back";
    EXPECT_EQ(keptGroups().count(), 2u);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // The second row goes; the first stays and the list reloads.
    list->listView()->tableView_commitEditingStyle_forRowAtIndexPath(*list->listView()->tableView(),
        UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow_inSection(1, 0));
    ASSERT_TRUE(until([&] { return keptGroups().count() == 1 && list->list().size() == 1; }));
    // addTimers gave index 0 the time "00:00" and index 1 "01:00", so this time shows that the
    // second timer was deleted and not the first.
    EXPECT_EQ(list->list()[0]->time, "00:00");
    EXPECT_TRUE(list->listView()->emptyView()->isHidden());
}

TEST_F(CategoryTimerListTest, AMemberWithoutRightsIsRefused)
{
    // Added before the account changes, so the timer belongs to the owner.
    addTimers(1);
    CloudHomeStore homes(cloud->store());
    // The account is signed in first, then made a member of the home with no rights, and only then
    // becomes the current user. The list opened below therefore loads as this member.
    auto custom = signIn("custom-uid");
    ASSERT_TRUE(homes.putMember(homeId, "custom-uid", CloudHomeStore::Role::None));
    signInAs(custom, "custom-uid");

    auto list = openList();
    ASSERT_TRUE(list);
    // No event marks a silently failed load, so the test lets time pass instead of waiting for a
    // condition.
    settle(2);
    EXPECT_TRUE(list->list().empty()) << "the owner's timer is not shown";
    // An empty view would claim that there are no timers, which a refused load cannot know.
    EXPECT_TRUE(list->emptyView()->isHidden()) << "a failed load changes nothing";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "and says nothing";

    // Called directly because the empty view, which has the add button for a list without timers,
    // is hidden here.
    list->addBtnPressed();
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    detail->viewModel()->setTime("05:00");
    jv_naviRightItemAction(*detail, nullptr);
    ASSERT_TRUE(until([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_EQ(nav->topViewController(), detail) << "a refused save keeps the screen";
    // keptGroups still reads the owner's copy: the count of 1 is the timer added at the start, so
    // the refused save added nothing to it.
    EXPECT_EQ(keptGroups().count(), 1u) << "nothing kept for the custom member";
}

TEST_F(CategoryTimerListTest, ThirtyTimersRefuseAnotherButStillOpen)
{
    addTimers(29);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->list().size() == 29; }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("add_schedule"));
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController())) << "29 allow one more";
    // Leaves without saving, so the count is still 29 when the thirtieth timer is added below.
    back();
    ASSERT_EQ(nav->topViewController(), list);

    addTimers(1);
    list->reloadData();
    ASSERT_TRUE(until([&] { return list->list().size() == 30; }));
    // addTimers has already sent add calls of its own, so the count is taken just before the tap
    // and compared afterwards instead of being expected to be 0.
    std::size_t adds = cloud->receivedCalls("jarvo.m.timer.group.add").size();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("add_schedule"));
    settle();
    EXPECT_EQ(nav->topViewController(), list) << "no detail screen at 30";
    EXPECT_TRUE(UITestDriver::findViewWithText("A device holds at most 30 timers"));
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.timer.group.add").size(), adds) << "nothing sent";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Rows count from 0, so 29 is the last of the 30. The limit applies to adding only.
    list->listView()->tableView_didSelectRowAtIndexPath(*list->listView()->tableView(), NSIndexPath::indexPathForRow_inSection(29, 0));
    settle();
    auto detail = std::dynamic_pointer_cast<JVTimerDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail) << "an existing timer opens at any count";
    ASSERT_TRUE(until([&] { return detail->isReady(); }));
    EXPECT_TRUE(detail->viewModel()->forEdit());
}

// The list loads again each time it appears, so loads overlap: the answer
// of a load a later one replaced is set aside, whenever it comes. The held
// load reads the cloud only once released, when it has a fourth timer the
// latest load did not see.
TEST_F(CategoryTimerListTest, TheAnswerOfAReplacedLoadIsSetAside)
{
    addTimers(2);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->list().size() == 2; }));

    // Injected after the first load is done; earlier it would have held that load and the list
    // would never have reached two timers.
    cloud->injectFault(CloudFault::make("jarvo.m.timer.group.list", CloudFault::Kind::Hold));
    list->reloadData();
    // Makes sure the held call belongs to this reload. If the next reload were sent first, the
    // fault could catch that one and the test would wait for a list that cannot come.
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the first load is on its way";
    addTimers(1);
    list->reloadData();
    ASSERT_TRUE(until([&] { return list->list().size() == 3; })) << "the latest load shows the third timer";

    // The fourth timer makes the late answer recognisable: applied, it would give 4 rows; set
    // aside, the list stays at 3. Without it both outcomes would show 3.
    addTimers(1);
    cloud->releaseHeld();
    // The answer must have arrived before the size is checked, or 3 would prove only that it was
    // still on its way.
    ASSERT_TRUE(callsAnswered()) << "the replaced load is answered";
    settle(1);
    EXPECT_EQ(list->list().size(), 3u) << "its answer is set aside";
    EXPECT_EQ(list->listView()->tableView()->numberOfRowsInSection(0), 3);

    // Setting an answer aside must not block later loads, which this one shows.
    list->reloadData();
    EXPECT_TRUE(until([&] { return list->list().size() == 4; })) << "a new load shows the fourth";
}

TEST_F(CategoryTimerListTest, MeshTargetsThatCannotRunTimersAreVeiled)
{
    struct Case {
        const char* what;
        // Runs right before its own case opens the list. The cases share one plug and its changes
        // stay, so their order matters: the last group case relies on the device type and parent
        // id set by the one before it.
        std::function<void()> prepare;
        std::string target;
        bool group;
        JXDeviceTimerListViewController::MemberLister lister;
        bool veiled;
    };
    auto plug = [&] { return device(kPlug)->deviceModel(); };
    // The group has to be in the home cache before the list opens, so the cache's pending work is
    // drained before this returns.
    auto addGroup = [&](const char* id, int type) {
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", "G" }, { "type", type } }));
        JVHomeCacheService::sharedInstance()->addGroupModel(group, homeId);
        JVHomeCacheService::sharedInstance()->drain();
    };
    auto failing = [](const std::string&, auto, auto failure) { failure(); };
    auto plugOnly = [](const std::string&, auto success, auto) { success({ kPlug }); };
    const Case cases[] = {
        { "a Wi-Fi plug", [] {}, kPlug, false, {}, false },
        { "a proprietary mesh plug without the cloud", [&] { plug()->setDeviceType(6); plug()->setIsOnline(false); }, kPlug,
            false, {}, true },
        { "a proprietary mesh plug with the cloud", [&] { plug()->setDeviceType(6); plug()->setIsOnline(true); }, kPlug,
            false, {}, false },
        { "a SIG mesh plug whose gateway is not cached", [&] { plug()->setDeviceType(12); plug()->setParentId("gw-gone"); },
            kPlug, false, {}, true },
        { "a proprietary mesh group whose list fails", [&] { addGroup("4712", 1); }, "4712", true, failing, true },
        { "a proprietary mesh group of an online plug", [&] {
              // The earlier cases left the plug as a SIG mesh device with a gateway that is not
              // cached. Type, parent and online state are all put back, so the group is judged by
              // a plain online member.
              addGroup("4713", 1);
              plug()->setDeviceType(0);
              plug()->setParentId("");
              plug()->setIsOnline(true);
          },
            "4713", true, plugOnly, false },
        { "a proprietary mesh group of a cloud-offline plug", [&] { addGroup("4714", 1); plug()->setIsOnline(false); },
            "4714", true, plugOnly, true },
    };
    for (const auto& c : cases) {
        c.prepare();
        // A group sends an empty devId and is named by groupId alone, as the web panel does.
        Value params = Value::dict({ { "gwId", c.target }, { "devId", c.group ? "" : c.target }, { "config", lampConfig() } });
        if (c.group) {
            params.set("groupId", c.target);
            params.set("isGroup", true);
        }
        // A case without a lister gets one that answers with no members. A lister is therefore
        // always set, and openList takes its branch that builds and pushes the list itself.
        JXDeviceTimerListViewController::MemberLister lister = c.lister;
        if (!lister)
            lister = [](const std::string&, auto success, auto) { success({}); };
        auto list = openList(c.target, lister, params);
        ASSERT_TRUE(list) << c.what;
        // An absent veil sends no signal to wait for, so both outcomes are read after the screen
        // has settled.
        settle();
        EXPECT_EQ(list->maskView() != nullptr, c.veiled) << c.what;
        if (c.veiled) {
            EXPECT_TRUE(UITestDriver::findViewWithText("Timers cannot run now")) << c.what;
            // The veil lies directly on the controller's own view, not inside the list view.
            EXPECT_EQ(list->maskView()->superview().get(), list->view().get()) << c.what;
        }
    }
}

TEST_F(CategoryTimerListTest, ReferencePictures)
{
    const char* folder = "tests/features/timer/reference";
    // Pending work and layout are finished first, so a picture does not depend on how far the
    // screen had got. The scale of 2 has to match the stored pictures.
    auto snapshot = [&] {
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
        return ViewRenderer::snapshot(*window, 2);
    };
    addTimers(2);
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->list().size() == 2; }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), folder, "category_timer_list"));

    auto plug = device(kPlug)->deviceModel();
    plug->setDeviceType(12);
    plug->setParentId("gw-gone");
    list = openList(kPlug);
    ASSERT_TRUE(list);
    // Both conditions are needed, since the picture holds the veil over the empty view. The timers
    // above were added to the lamp, so the plug's list is empty.
    ASSERT_TRUE(until([&] { return list->maskView() != nullptr && !list->emptyView()->isHidden(); }));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), folder, "category_timer_list_mesh_mask"));
}

// The mask's help link opens the timers' help page and nothing else.
TEST_F(CategoryTimerListTest, TheMasksHelpLinkOpensTheTimersHelpPage)
{
    TimerHelpDomains::opened.clear();
    JVModule::registService(TimerHelpDomains::kClassName, JVDomainQueryProtocol::kProtocolName);
    // A guard object, because a failed ASSERT returns from the test early. Its destructor still
    // removes the service, so later tests do not find this recorder in the shared registry.
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol(JVDomainQueryProtocol::kProtocolName); }
    } unregister;
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // The mask is tested alone, without a list or a cloud call. Its frame starts at 64 and ends at
    // 64 + 603 = 667.
    auto mask = JXMaskView::make(CGRect::make(0, 64, 375, 603));
    root->view()->addSubview(mask);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_mesh_ble_unable_alarm")));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("timer_mask_help"));
    settle();
    // Comparing the whole vector also checks the number of calls: a second opened page would fail
    // as well as a wrong one.
    EXPECT_EQ(TimerHelpDomains::opened, std::vector<std::string> { "faq/timer//nil/-" });
}

} // namespace
