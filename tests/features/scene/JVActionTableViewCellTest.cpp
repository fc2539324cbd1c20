// The run card's rows as cells: the mark and error text each state shows,
// the subtitle of each kind of action behind a delay or not, the
// description made from the described points, and the delay pie's turn on
// the manual clock.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "features/scene/run/JVActionTableViewCell.h"
#include "features/scene/run/JVDelayActionAnimationView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/AppResources.h"

namespace {

// Builds run rows from hand-made actions, gives them to the run card's cell or to its static text
// helpers, and compares what the views then hold. The fixture installs a manual clock and the
// app's resources around each test. Its device map backs the lookup passed to setRow, so a test
// that needs known devices fills the map first, and a device id left out of it reads as removed.
// The group test fills the shared home cache instead and resets it at the end, because that cache
// is not owned by the fixture.
std::shared_ptr<JarvoSmartSceneActionModel> cellAction(const std::string& executor, const std::string& entity,
    const std::string& display = "")
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    a->entityId = entity;
    // The saved name is derived from the id, so a test can tell it from a name found elsewhere:
    // "rule-9" gives "Name of rule-9". An empty id leaves the name empty too, as in the text
    // message case.
    a->entityName = entity.empty() ? "" : "Name of " + entity;
    a->actionDisplay = display;
    a->executorProperty = Value::dict({ { "1", true } });
    return a;
}

// The row takes over the caller's reference to the action. A delay of 0 stands for no delay, so
// tests that are not about delays can leave it out.
JVSceneRunRow cellRow(std::shared_ptr<JarvoSmartSceneActionModel> a, JVSceneRunRow::Status status, std::int64_t delay = 0)
{
    JVSceneRunRow r;
    r.action = std::move(a);
    r.status = status;
    r.delaySeconds = delay;
    return r;
}

class JVActionTableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before a test creates a view, so that the time its animations read is
        // moved by the test and not by the wall clock.
        clock = ManualClock::install(1'700'000'000.0);
        resources.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order in SetUp: the resources go while the manual clock
        // is still installed.
        resources.reset();
        clock.reset();
    }

    // The returned function holds the fixture's pointer and searches the map when it is called, so
    // it sees entries added after it was made but must not be kept beyond the test. An unknown id
    // gives nullopt, which is different from a known device that is offline.
    JVSceneRunSheet::DeviceLookup lookup()
    {
        return [this](const std::string& id) -> std::optional<JVSceneRunSheet::DeviceState> {
            auto it = devices.find(id);
            return it == devices.end() ? std::nullopt : std::optional(it->second);
        };
    }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::map<std::string, JVSceneRunSheet::DeviceState> devices;
};

} // namespace

TEST_F(JVActionTableViewCellTest, EachStateShowsItsOwnMarkAndErrorText)
{
    // The two mesh entries and the zigbee one differ from each other by a single field. Type 6
    // with cloudOnline false gets the gateway text; changing just cloudOnline (mesh-seen) or just
    // the type (zigbee) brings back the plain "Offline", so both conditions have to hold.
    JVSceneRunSheet::DeviceState wifi { .online = false };
    JVSceneRunSheet::DeviceState meshUnseen { .online = false, .deviceType = 6, .cloudOnline = false };
    JVSceneRunSheet::DeviceState meshSeen { .online = false, .deviceType = 6, .cloudOnline = true };
    JVSceneRunSheet::DeviceState otherUnseen { .online = false, .deviceType = 5, .cloudOnline = false };
    devices = { { "wifi", wifi }, { "mesh", meshUnseen }, { "mesh-seen", meshSeen }, { "zigbee", otherUnseen } };
    struct Case {
        const char* name;
        std::string devId;
        JVSceneRunRow::Status status;
        bool spinning, pie;
        std::string image, error;
    };
    // The wifi device is offline in the map throughout, yet its running, waiting and done rows
    // show no error. The row's status therefore picks the mark, and the device's state matters for
    // the wording of an Offline row.
    const Case cases[] = {
        { "running", "wifi", JVSceneRunRow::Running, true, false, "", "" },
        { "waiting", "wifi", JVSceneRunRow::Waiting, false, true, "", "" },
        { "done", "wifi", JVSceneRunRow::Done, false, false, "success", "" },
        { "offline", "wifi", JVSceneRunRow::Offline, false, false, "error", "Offline" },
        { "mesh node the cloud does not see", "mesh", JVSceneRunRow::Offline, false, false, "error",
            "Not reached through a gateway" },
        { "mesh node the cloud sees", "mesh-seen", JVSceneRunRow::Offline, false, false, "error", "Offline" },
        { "another kind the cloud does not see", "zigbee", JVSceneRunRow::Offline, false, false, "error", "Offline" },
        { "removed device", "gone", JVSceneRunRow::Offline, false, false, "error", "Offline" },
        { "no answer", "wifi", JVSceneRunRow::NoResponse, false, false, "error", "No response" },
    };
    // One cell for every case in turn, as the card reuses them.
    JVActionTableViewCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call has to undo what the row before it showed. The done row, for example, follows
        // the waiting one and must hide its pie, and the first offline row must replace "success"
        // with "error".
        cell.setRow(cellRow(cellAction("dpIssue", c.devId), c.status), lookup());
        EXPECT_EQ(cell.indicatorView()->isAnimating(), c.spinning);
        EXPECT_EQ(!cell.delayAnimationView()->isHidden(), c.pie);
        EXPECT_EQ(cell.statusImageName(), c.image);
        EXPECT_EQ(!cell.infoImageView()->isHidden(), !c.image.empty());
        EXPECT_EQ(cell.errorLabel()->isHidden(), c.error.empty());
        // The text is compared just for rows that show an error, since a hidden label may still
        // hold an earlier row's words.
        if (!c.error.empty()) {
            EXPECT_EQ(cell.errorLabel()->text(), c.error);
        }
        // The status tick or cross says what it means to a screen reader.
        if (!c.image.empty()) {
            // The spoken label is "Done" for the tick; for a cross it is the same text as the
            // error label, such as "No response".
            EXPECT_EQ(cell.infoImageView()->accessibilityLabel(), c.error.empty() ? "Done" : c.error);
        }
    }
}

TEST_F(JVActionTableViewCellTest, ARemovedDeviceSaysSoInsteadOfItsOldName)
{
    // The action still carries the name it was saved with.
    auto gone = cellAction("dpIssue", "gone");
    // Makes sure the action does carry a name, so that "Device removed" below proves a replacement
    // and not a fallback for an empty name.
    ASSERT_EQ(gone->entityName, "Name of gone");
    JVActionTableViewCell cell;
    cell.setRow(cellRow(gone, JVSceneRunRow::Offline), lookup());
    EXPECT_EQ(cell.titleLable()->text(), "Device removed");
    EXPECT_EQ(cell.errorLabel()->text(), "Offline");
    // A scene or rule action keeps the name it was saved with.
    cell.setRow(cellRow(cellAction("ruleTrigger", "rule-9"), JVSceneRunRow::Done), lookup());
    // "rule-9" is missing from the device map just as "gone" is, so the executor makes the
    // difference: a ruleTrigger action is not judged by the device lookup.
    EXPECT_EQ(cell.titleLable()->text(), "Name of rule-9");
}

TEST_F(JVActionTableViewCellTest, TheSubtitleSaysWhatTheActionDoesAfterTheDelayText)
{
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartSceneActionModel> action;
        std::int64_t delay;
        std::string subtitle;
    };
    // The device, group and infrared actions show their own display text, while the rule and
    // message actions have none and get a fixed text chosen by executor. Delays of 90 and 1 both
    // give the bare prefix "Delay ", so the number of seconds does not appear in the subtitle.
    const Case cases[] = {
        { "device", cellAction("dpIssue", "lamp", "Power:On"), 0, "Power:On" },
        { "device behind a delay", cellAction("dpIssue", "lamp", "Power:On"), 90, "Delay Power:On" },
        { "group", cellAction("deviceGroupDpIssue", "group", "Power:Off"), 0, "Power:Off" },
        { "infrared", cellAction("irIssue", "tv", "Channel:3"), 0, "Channel:3" },
        { "runs a scene", cellAction("ruleTrigger", "rule-1"), 0, "Run" },
        { "switches on", cellAction("ruleEnable", "rule-1"), 0, "Turn on" },
        { "switches off behind a delay", cellAction("ruleDisable", "rule-1"), 1, "Delay Turn off" },
        { "text message", cellAction("smsSend", ""), 0, "Text message" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVActionTableViewCell::subtitleOf(cellRow(c.action, JVSceneRunRow::Running, c.delay)), c.subtitle) << c.name;
}

TEST_F(JVActionTableViewCellTest, TheDescriptionJoinsNameAndValueAndTheLastEntryWins)
{
    struct Case {
        const char* name;
        Value described;
        std::string text;
    };
    // The colon appears just when both parts are there: an empty name with "On" gives "On", not
    // ":On". Entries are not joined to each other. A later one replaces the text so far even when
    // it is an empty list, so "Switch:On" followed by an empty list ends as "". A null value is
    // accepted and gives "".
    const Case cases[] = {
        { "name and value", Value::dict({ { "1", Value::array({ "Switch", "On" }) } }), "Switch:On" },
        { "name only", Value::dict({ { "1", Value::array({ "Switch" }) } }), "Switch" },
        { "value only", Value::dict({ { "1", Value::array({ "", "On" }) } }), "On" },
        { "empty list", Value::dict({ { "1", Value::array() } }), "" },
        { "the last entry wins", Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array({ "Mode", "Warm" }) } }),
            "Mode:Warm" },
        { "an empty last entry empties it", Value::dict({ { "1", Value::array({ "Switch", "On" }) }, { "2", Value::array() } }), "" },
        { "nothing described", Value(), "" },
    };
    for (const auto& c : cases) {
        JarvoSmartSceneActionModel a;
        a.actionDisplayNew = c.described;
        EXPECT_EQ(JVActionTableViewCell::displayStringOf(a), c.text) << c.name;
    }
    // A row without its own text uses the description.
    auto described = cellAction("dpIssue", "lamp");
    // cellAction left actionDisplay empty here, which is what makes the subtitle turn to the
    // described points.
    described->actionDisplayNew = Value::dict({ { "1", Value::array({ "Switch", "On" }) } });
    EXPECT_EQ(JVActionTableViewCell::subtitleOf(cellRow(described, JVSceneRunRow::Running)), "Switch:On");
}

TEST_F(JVActionTableViewCellTest, ThePieFillsInTwoSecondsAndStartsOverWithOneTimer)
{
    auto pie = JVDelayActionAnimationView::defaultView();
    EXPECT_EQ(pie->frame().size.width, JVDelayActionAnimationView::kSide);
    EXPECT_FALSE(pie->isAnimating());
    pie->beginAnimation();
    ASSERT_TRUE(pie->isAnimating());
    EXPECT_EQ(pie->progress(), 0);
    struct Step {
        double advance, progress;
    };
    // Progress is the time since the start, modulo 2 seconds, divided by 2. The steps add up to
    // 0.5, 1.5, 2.5 and 3.7 seconds: 0.5 / 2 = 0.25, 1.5 / 2 = 0.75, then 2.5 wraps to 0.5 and
    // gives 0.25, and 3.7 wraps to 1.7 and gives 0.85. The tolerance of 0.026 lets the pie lag by
    // about 0.05 seconds.
    for (const auto& step : { Step { 0.5, 0.25 }, Step { 1.0, 0.75 }, Step { 1.0, 0.25 }, Step { 1.2, 0.85 } }) {
        clock->advance(step.advance);
        NSRunLoop::runUntilIdle();
        EXPECT_NEAR(pie->progress(), step.progress, 0.026) << "after " << step.advance;
    }
    // A second start neither restarts the turn nor adds a timer.
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    pie->beginAnimation();
    // 4.2 seconds have passed in all, 0.2 into the third turn, so 0.1 is expected. No time passes
    // between the second start and this check, so a restarted turn would read 0 and fall outside
    // the tolerance.
    EXPECT_NEAR(pie->progress(), 0.1, 0.026);
}

TEST_F(JVActionTableViewCellTest, AGroupWithoutItsOwnPictureShowsItsFirstMembers)
{
    constexpr std::int64_t kHome = 4401;
    auto cache = JVHomeCacheService::sharedInstance();
    // Pictures from a port nothing listens on: the row asks for them, none arrives.
    const std::string plug = "http://127.0.0.1:9/plug.png", lamp = "http://127.0.0.1:9/lamp.png",
                      own = "http://127.0.0.1:9/group.png";
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "plug" }, { "name", "Plug" }, { "iconUrl", plug } })),
                                JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lamp" }, { "name", "Lamp" }, { "iconUrl", lamp } })),
                                JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "bare" }, { "name", "Bare" } })) },
        kHome);
    // The id is text in the JSON but a number in the relation calls below, so "901" and 901 must
    // name the same group. An empty icon means the group has no picture of its own.
    auto group = [](const char* id, const char* name, const std::string& icon) {
        return JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", id }, { "name", name }, { "iconUrl", icon } }));
    };
    cache->updateGroupList({ group("901", "Plugs", ""), group("902", "Own", own), group("903", "Empty", ""),
                               group("904", "Bare ones", "") },
        kHome);
    cache->updateDeviceGroupRelationWithDeviceList({ "plug", "lamp" }, 901, false);
    cache->updateDeviceGroupRelationWithDeviceList({ "lamp" }, 902, false);
    // The order of the list decides who the first member is. Here "bare" comes before "plug", so
    // the placeholder is expected although a later member has a picture. Group 903 gets no members
    // at all.
    cache->updateDeviceGroupRelationWithDeviceList({ "bare", "plug" }, 904, false);
    struct Case {
        const char* what;
        const char* group;
        std::string title, url;
    };
    const Case cases[] = {
        { "no picture: the first member's", "901", "Plugs", plug },
        { "its own picture first", "902", "Own", own },
        { "no members: the placeholder", "903", "Empty", "" },
        { "a first member without a picture: the placeholder", "904", "Bare ones", "" },
    };
    JVActionTableViewCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's device map is empty in this test, so the title and picture come from the
        // home cache: the title is "Plugs", not the saved "Name of 901".
        cell.setRow(cellRow(cellAction("deviceGroupDpIssue", c.group), JVSceneRunRow::Running), lookup());
        EXPECT_EQ(cell.titleLable()->text(), c.title);
        EXPECT_EQ(jv_imageURL(*cell.iconImageView()), c.url);
        if (c.url.empty()) {
            EXPECT_TRUE(cell.iconImageView()->image()) << "the placeholder shows";
        }
    }
    // The checks above are all EXPECTs, which do not leave the test on failure, so this reset is
    // still reached and later tests do not find these devices and groups.
    cache->reset();
}
