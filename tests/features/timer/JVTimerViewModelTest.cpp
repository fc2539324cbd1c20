// The timer editor against the local cloud: a new timer's defaults, the
// rows it asks the detail screen for (time-zone hint, push row), and what
// each save road sends (a disabled timer saved on the legacy road turns on
// again) and the push-notice event each save records.

#include <gtest/gtest.h>

#include <algorithm>

#include "features/timer/editor/JVTimerViewModel.h"
#include "modulekit/JVModule.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tools/cloud/CloudTimerCalls.h"

namespace {

// Recorder that the last test registers for JarvoSmartAPMEventProtocol by class name. The test
// holds no instance, so the events go to a static list, which outlives a test and has to be
// cleared before use.
class TimerEditorEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(TimerEditorEvents, NSObject)
public:
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& eventId, const Value& attributes) override { events.emplace_back(eventId, attributes); }
};
JV_REGISTER_CLASS(TimerEditorEvents);

// Fixture shared by the timer editor tests. It pins the phone's zone and supplies three device
// properties that cover a normal choice, a null key and a missing choice. Tests usually set the
// lamp's zone, create an editor, then call build to get its rows or save to send it.
class TimerEditorTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so TearDown undoes these steps in
        // reverse.
        DeviceCloudFixture::SetUp();
        resources.emplace();
        // Pinning the zone makes the hint tests independent of the machine: a lamp in
        // Europe/Berlin matches the phone, one in Asia/Tokyo doesn't.
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Europe/Berlin"));
        // "selected" is an index into both range lists. Here 0 picks true/"On" for dp 1 and
        // null/"Keep" for dp 2, while -1 on empty lists picks nothing for dp 3.
        properties = JVDeviceProperty::propertiesOf(Value::array({
            Value::dict({ { "dpName", "Switch" }, { "dpId", "1" }, { "selected", 0 },
                { "rangeKeys", Value::array({ true, false }) }, { "rangeValues", Value::array({ "On", "Off" }) } }),
            Value::dict({ { "dpName", "Level" }, { "dpId", "2" }, { "selected", 0 },
                { "rangeKeys", Value::array({ Value::null(), 500 }) }, { "rangeValues", Value::array({ "Keep", "Half" }) } }),
            Value::dict({ { "dpName", "Broken" }, { "dpId", "3" }, { "selected", -1 },
                { "rangeKeys", Value::array() }, { "rangeValues", Value::array() } }),
        }));
    }

    void TearDown() override
    {
        // The default zone is shared state, so the override is dropped to keep it out of later
        // tests.
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        resources.reset();
        DeviceCloudFixture::TearDown();
    }

    void setLampZone(const std::string& zone) { device(kLamp)->deviceModel()->setTimezoneId(zone); }

    // Turns the asynchronous row building into a blocking step by spinning the run loop for up to
    // 20 seconds. A failed assertion here returns from this helper, not from the calling test.
    void build(JVTimerViewModel& editor)
    {
        bool done = false;
        editor.constructDatasourceWithCompletion([&] { done = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }, 20.0));
        // Lets work still queued behind the completion run before the caller looks at the rows.
        NSRunLoop::runUntilIdle();
    }

    // Runs one save to its end and returns an Answer that counts success and failure callbacks, so
    // a test can check that exactly one of them fired.
    Answer save(JVTimerViewModel& editor)
    {
        return wait([&](auto done, auto failed) { editor.commitSave(done, failed); });
    }

    std::vector<JVDeviceProperty> properties;
    std::optional<testsupport::ScopedAppResources> resources;
};

TEST_F(TimerEditorTest, ANewTimersDefaults)
{
    setLampZone("Asia/Tokyo");
    // Passing nullopt as the timer makes this a new one, hence forEdit is false; a filled
    // JVTimerModel makes it an edit.
    auto editor = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    EXPECT_FALSE(editor->forEdit());
    EXPECT_TRUE(editor->timer().status);
    EXPECT_EQ(editor->loops(), "0000000");
    EXPECT_EQ(editor->dps(), Value::dict({ { "1", true } })) << "the null marker and a missing default set nothing";
    EXPECT_EQ(editor->timezoneId(), "Asia/Tokyo");
    setLampZone("");
    EXPECT_EQ(JVTimerViewModel::withDevId(kLamp, "schedule", properties, std::nullopt)->timezoneId(), "");

    build(*editor);
    ASSERT_EQ(editor->dpsCount(), 3);
    // Property rows follow the common rows, so table index first + n is property n. With three
    // properties, first + 3 is past the end, and index 0 is a common row; both give nullptr.
    std::int64_t first = editor->commonCount();
    EXPECT_EQ(editor->identifierWithIndex(first), "nothing matched....");
    EXPECT_EQ(editor->devicePropertyAtIndex(first)->dpId, "1");
    EXPECT_EQ(editor->devicePropertyAtIndex(first + 3), nullptr);
    EXPECT_EQ(editor->devicePropertyAtIndex(0), nullptr);
    EXPECT_EQ(editor->dpValueAtIndex(first), std::optional<std::string>("On"));
    EXPECT_EQ(editor->dpValueAtIndex(first + 1), std::optional<std::string>("Keep")) << "not set: its preselected text";
    EXPECT_EQ(editor->dpValueAtIndex(first + 2), std::nullopt) << "index -1 of an empty list reads nothing";
    editor->setLoops("");
    EXPECT_EQ(editor->loopsString(), "Once");
    // One digit per day, starting with Sunday: the five middle digits are Monday to Friday, and
    // the outer zeros are the weekend.
    editor->setLoops("0111110");
    EXPECT_EQ(editor->loopsString(), "Weekdays");
}

TEST_F(TimerEditorTest, RowsByZoneAndPushSupport)
{
    using Rows = std::vector<std::string>;
    // Exact rows, in order, for a device with push support and no zone hint. The later cases
    // compare against this list, so a moved row fails them too.
    const Rows plain = { TimerTableCellTypeBlank, TimerTableCellTypePicker, TimerTableCellTypeBlank,
        TimerTableCellTypeRepeat, TimerTableCellTypeAlias, TimerTableCellTypeNotification, TimerTableCellTypeBlank };

    setLampZone("Europe/Berlin");
    auto same = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    build(*same);
    EXPECT_TRUE(same->showPush());
    EXPECT_EQ(same->commonArray(), plain) << "the phone's zone: no hint";

    setLampZone("Asia/Tokyo");
    auto other = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    build(*other);
    Rows hinted = plain;
    hinted.insert(hinted.begin(), TimerTableCellTypeTip);
    EXPECT_EQ(other->commonArray(), hinted);
    // Tokyo has no daylight saving time, so this offset holds on any date.
    EXPECT_NE(other->timezonText().find("+09:00"), std::string::npos) << other->timezonText();

    // A record without a zone gets the phone's, once, and no hint.
    setLampZone("");
    // Counts are compared with a value taken just before, so requests from the earlier cases don't
    // matter.
    std::size_t updates = cloud->receivedCount("jarvo.m.device.timezone.update");
    auto none = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    build(*none);
    // Completion of the rows doesn't show that the zone update has reached the cloud, so its
    // arrival is awaited separately.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.device.timezone.update") == updates + 1; }, 20.0));
    NSRunLoop::runUntilIdle();
    auto sent = cloud->receivedCalls("jarvo.m.device.timezone.update").back().params;
    EXPECT_EQ(sent["timezoneId"], Value("Europe/Berlin"));
    EXPECT_EQ(none->commonArray(), plain);

    // A virtual device and a group never get the push row.
    setLampZone("Europe/Berlin");
    device(kLamp)->deviceModel()->setGwType("v");
    auto virtualLamp = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    build(*virtualLamp);
    // showPush stays true although the row is missing, so the flag alone doesn't decide whether
    // the row is listed.
    EXPECT_TRUE(virtualLamp->showPush());
    // begin and end come from two separate calls, which is valid only while commonArray returns a
    // reference to the same container.
    EXPECT_EQ(std::count(virtualLamp->commonArray().begin(), virtualLamp->commonArray().end(),
                  std::string(TimerTableCellTypeNotification)), 0);

    // No device: nothing asked of the cloud.
    std::size_t asked = cloud->receivedCount("jarvo.m.timer.support.notice");
    auto nothing = JVTimerViewModel::withGroupId("", "", "", properties, std::nullopt);
    build(*nothing);
    EXPECT_FALSE(nothing->showPush());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.timer.support.notice"), asked);
}

TEST_F(TimerEditorTest, SavingKeepsATimersState)
{
    setLampZone("Europe/Berlin");
    auto created = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    created->setTime("07:30");
    created->setLoops("1111111");
    Answer add = save(*created);
    ASSERT_EQ(add.successes, 1) << (add.error ? add.error->message() : "");
    // Reads the cloud's own list, so the check covers what was stored and not just what the editor
    // holds.
    auto stored = cloud->timers().linkage().timersOf(kLamp, "device");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0]["status"].boolValue());

    // Edited while disabled: saving on the legacy road turns it on again.
    JVTimerModel kept;
    // The cloud keeps the id as an integer, while the model carries it as a string.
    kept.timerId = std::to_string(stored[0]["id"].intValue());
    kept.time = "07:30";
    kept.loops = "1111111";
    kept.status = false;
    kept.dps = Value::dict({ { "1", true } });
    kept.timezoneId = "Europe/Berlin";
    auto edited = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, kept);
    EXPECT_TRUE(edited->forEdit());
    edited->setTime("08:15");
    ASSERT_EQ(save(*edited).successes, 1);
    // The stored timer was already on from the first save, so the stored status alone would prove
    // little. The request shows that the editor sent "1" although kept.status was false.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.timer.update").back().params["status"], Value("1"));
    stored = cloud->timers().linkage().timersOf(kLamp, "device");
    EXPECT_EQ(stored[0]["time"], Value("08:15"));
    EXPECT_TRUE(stored[0]["status"].boolValue());

    // The category road sends no state at all.
    auto category = JVTimerViewModel::withDevId(kLamp, "schedule", properties, std::nullopt);
    category->setTime("09:00");
    ASSERT_EQ(save(*category).successes, 1);
    Value sent = cloud->receivedCalls("jarvo.m.timer.group.add").back().params;
    EXPECT_FALSE(sent.contains("status"));
    EXPECT_EQ(sent["category"], Value("schedule"));
    // The zone goes out as a UTC offset instead of a name; +01:00 is Berlin's standard time.
    EXPECT_EQ(sent["timeZone"], Value("+01:00"));

    // A failed save reaches the failure block alone and keeps the edits.
    auto foreign = JVTimerViewModel::withGroupId("", "no-such-device", "no-such-device", properties, std::nullopt);
    foreign->setTime("10:00");
    Answer refused = save(*foreign);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.successes, 0);
    EXPECT_EQ(foreign->time(), "10:00");
}

// Every start of a save records the push-notice event with the timer's
// switch, before any answer and again on a retry; a failed save too.
TEST_F(TimerEditorTest, EachSaveRecordsThePushNoticeEvent)
{
    TimerEditorEvents::events.clear();
    JVModule::registService(TimerEditorEvents::kClassName, "JarvoSmartAPMEventProtocol");
    // A failed ASSERT returns from the test early, so unregistering sits in a destructor that runs
    // on that path too. Otherwise the recorder would stay registered for later tests.
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    const std::string id = "7eb0eec9c6683e4937b5c9e010c2c0f0";

    setLampZone("Europe/Berlin");
    auto legacy = JVTimerViewModel::withGroupId("", kLamp, kLamp, properties, std::nullopt);
    legacy->setTime("07:30");
    legacy->setIsAppPush(true);
    // Both callbacks are null, and the run loop isn't spun before the next check, so the event
    // must be recorded inside commitSave itself.
    legacy->commitSave(nullptr, nullptr);
    ASSERT_EQ(TimerEditorEvents::events.size(), 1u) << "recorded as the save starts";
    EXPECT_EQ(TimerEditorEvents::events[0].first, id);
    EXPECT_EQ(TimerEditorEvents::events[0].second, Value::dict({ { "isOn", true } }));
    // Waits for the request and then drains the loop, so this save doesn't overlap the refused
    // ones below.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("jarvo.m.timer.add") == 1; }, 20.0));
    NSRunLoop::runUntilIdle();

    auto refused = JVTimerViewModel::withDevId("no-such-device", "schedule", properties, std::nullopt);
    refused->setTime("09:00");
    // Two tries on the same editor add two events to the earlier one, giving three. Index 2 is the
    // retry, with isOn false because setIsAppPush wasn't called on this editor.
    EXPECT_EQ(save(*refused).failures, 1);
    EXPECT_EQ(save(*refused).failures, 1);
    ASSERT_EQ(TimerEditorEvents::events.size(), 3u) << "each try records again";
    EXPECT_EQ(TimerEditorEvents::events[2].first, id);
    EXPECT_EQ(TimerEditorEvents::events[2].second, Value::dict({ { "isOn", false } }));
}

} // namespace
