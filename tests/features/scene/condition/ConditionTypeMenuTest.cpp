// The condition type menu on the local cloud's catalogue: its rows are
// the menu's own cells (the kind rows, the tap-to-run row), each tap opens
// its picker and records its event, and tap-to-run is refused beside other
// conditions or actions a tap-to-run scene cannot run. The fence row runs
// the way to a new geofence from any table that lists it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVFenceTableViewCell.h"
#include "features/scene/condition/JVGeofencePrivacyController.h"
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/condition/JVSelConditionTableViewCell.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "features/scene/condition/JVSelManualTableViewCell.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSelectWhetherViewController.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/base/session/JarvoUser.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceManager.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"

namespace conditiontest {
namespace {

// Drives the menu, the weather list, a fence row and the new-condition openers by taps on a
// navigation stack, then checks which screen is on top, what the scene holds and which event was
// recorded. The tests lean on process-wide state: the shared catalogue, the location
// authorization, the stored explanation flag and the user's temperature unit. Cases that depend on
// such state set or clear it before they open a screen, and the loops bring the stack back to a
// known screen before the next case. Event ids travel from the tapped row through the service
// registered for the event protocol into one static list, which a scoped recorder empties around
// each tap.
class MenuEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(MenuEvents, NSObject)
public:
    // Static because the service is registered by class name: the test holds no instance it could
    // ask for the ids.
    static inline std::vector<std::string> ids;
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
};
JV_REGISTER_CLASS(MenuEvents);

// Scoped recording: build one inside a loop body and the list holds just that round's ids. The
// destructor also runs when a failed ASSERT returns early from the test, so the registration does
// not outlive the round.
struct RecordMenuEvents {
    RecordMenuEvents()
    {
        MenuEvents::ids.clear();
        JVModule::registService(MenuEvents::kClassName, "JarvoSmartAPMEventProtocol");
    }
    ~RecordMenuEvents()
    {
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        MenuEvents::ids.clear();
    }
};

// Builds a condition with entityType 3, the weather type in these tests. The kind goes into
// entitySubIds, and the display text is what a menu row takes its subtitle from. A caller that
// needs another type overwrites entityType afterwards.
std::shared_ptr<JarvoSmartSceneConditionModel> weatherCondition(const char* kind, const char* display)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 3;
    c->entitySubIds = kind;
    c->exprDisplay = display;
    return c;
}

// Sets the executor alone, the one field of an action that the tap-to-run cases vary.
std::shared_ptr<JarvoSmartSceneActionModel> actionRunning(const char* executor)
{
    auto a = std::make_shared<JarvoSmartSceneActionModel>();
    a->actionExecutor = executor;
    return a;
}

class ConditionTypeMenu : public ConditionPickers {
protected:
    // Pushes a menu and returns once its rows are there; they come with the catalogue, so a lookup
    // before loaded() could find none. With no argument the menu gets a null model. The wait is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; on a
    // timeout the caller still gets the menu.
    std::shared_ptr<JVSelConditionViewController> openMenu(std::shared_ptr<JarvoSmartSceneConditionModel> handed = nullptr)
    {
        auto menu = std::make_shared<JVSelConditionViewController>();
        menu->setModel(std::move(handed));
        nav->pushViewController(menu, false);
        EXPECT_TRUE(until([&] { return menu->loaded(); }));
        settle();
        return menu;
    }
    // Gives null both when no view has the id and when the view is of another class, so one
    // ASSERT_TRUE on the result checks the row's presence and its cell class together.
    template<class Cell> static std::shared_ptr<Cell> cellWithId(const std::string& id)
    {
        return std::dynamic_pointer_cast<Cell>(UITestDriver::findViewWithAccessibilityIdentifier(id));
    }
};

// One menu instance serves all the cases: each tap pushes a picker above it, and the loop walks
// back to that same menu before the next tap.
TEST_F(ConditionTypeMenu, EachRowOpensItsPickerAndRecordsItsEvent)
{
    openEditor();
    auto menu = openMenu();
    // Taken before the first tap, so the picture shows the menu with nothing chosen and no alert
    // above it.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "condition_type_menu"));
    ASSERT_TRUE(cellWithId<JVSelManualTableViewCell>("auto_manual"));
    ASSERT_TRUE(cellWithId<JVSelConditionTableViewCell>("auto_conditionlist")) << "the weather rows are the kind cells";
    ASSERT_TRUE(cellWithId<JVSelConditionTableViewCell>("auto_conditiontimer"));

    // The text is what the row shows and what the tap looks for. The check is stored as a function
    // because the top screen must be read after the tap, not when the table of cases is built.
    struct Case {
        std::string text;
        std::string event;
        std::function<bool()> opened;
    };
    const Case cases[] = {
        { "Temperature", "5lldnkDIEvZieuywhUjBR", [] { return top<JVConditionSelectDPViewController>() != nullptr; } },
        { "Humidity", "5yStTid3h3zWZM6I7XhCS", [] { return top<JVConditionSelectDPViewController>() != nullptr; } },
        { "PM2.5", "2oYSI43Im6bKoP1V2JtiG", [] { return top<JVConditionSelectDPViewController>() != nullptr; } },
        { jv_localized("timer"), JVSelConditionViewController::kEventTimer, [] { return top<JVSelDateViewController>() != nullptr; } },
        { jv_localized("jv_smart_scene_device"), JVSelConditionViewController::kEventDevice,
            [] { return top<JVSceneSelectDeviceViewController>() != nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that each case starts with an empty list. The comparison
        // below is with the whole list: a tap that recorded its event twice would give two entries
        // and fail.
        RecordMenuEvents events;
        ASSERT_TRUE(tapText(c.text));
        EXPECT_TRUE(c.opened()) << UITestDriver::viewDump();
        EXPECT_EQ(MenuEvents::ids, std::vector<std::string> { c.event });
        // A weather picker asks for the home's place first.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Goes back one screen at a time, however many the tap has pushed. The size test ends the
        // loop at the root if the menu is no longer on the stack; without it the condition would
        // stay true for ever.
        while (top<JVSelConditionViewController>() != menu && nav->viewControllers().size() > 1)
            back();
    }
    // The picker a weather row opens is for that row's kind, a new condition.
    ASSERT_TRUE(tapText("Humidity"));
    auto picker = top<JVConditionSelectDPViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->model().entitySubId, "humidity");
}

// Opened before the catalogue is at hand, the weather list fills by
// itself once the cloud answers; a failed first load says so and lists
// nothing.
TEST_F(ConditionTypeMenu, TheWeatherListFillsOnTheCloudsAnswerAndSaysWhenItFails)
{
    signInWithRegion("AY");
    const char* api = JVSceneConditionCatalogue::kApi;
    // The failure comes first, so the second round also shows that a list opened after a failed
    // load still fills once the cloud answers.
    for (bool fails : { true, false }) {
        SCOPED_TRACE(fails ? "failed" : "answered");
        // Without this a catalogue loaded earlier could fill the list at once, and the check for
        // an empty list would fail. Clearing the received calls makes the count below speak of
        // this round's request alone.
        JVSceneConditionCatalogue::shared()->clear();
        cloud->clearReceived();
        if (fails)
            cloud->injectFault(CloudFault::serverError(api, "SYSTEM_BUSY", "The weather is resting"));
        auto list = std::make_shared<JVSelectWhetherViewController>();
        // Replaces the whole stack, so the list of the round before is gone and its cells cannot
        // be found by the same ids.
        nav->setViewControllers({ std::make_shared<UIViewController>(), list }, false);
        // Has to stand before the wait below, during which the answer may arrive and fill the
        // list.
        EXPECT_TRUE(list->dpArray().empty()) << "nothing before the answer";
        ASSERT_TRUE(until([&] { return cloud->receivedCount(api) > 0; }));
        settle();
        if (fails) {
            EXPECT_TRUE(UITestDriver::findViewWithText("The weather is resting")) << UITestDriver::viewDump();
            EXPECT_TRUE(list->dpArray().empty());
            EXPECT_FALSE(cellWithId<JVSelConditionTableViewCell>("weather_temp"));
            // Takes down the error alert and the fault, so that the second round meets neither the
            // old message nor another failure.
            NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
            cloud->clearFaults();
        } else {
            EXPECT_EQ(list->dpArray().size(), 5u);
            EXPECT_TRUE(cellWithId<JVSelConditionTableViewCell>("weather_temp")) << UITestDriver::viewDump();
        }
        settle();
    }
}

// The weather list from the editor: each kind the cloud offers is a kind
// cell in the cloud's order; a tap opens a new condition of that kind and
// records the kind's event.
TEST_F(ConditionTypeMenu, TheWeatherListsRowsOpenTheirKindAndRecordItsEvent)
{
    signInWithRegion("AY");
    openEditor();
    ASSERT_TRUE(tap("setauto_addcondition"));
    ASSERT_TRUE(tapText("Weather"));
    auto list = top<JVSelectWhetherViewController>();
    // The test for null comes first and short-circuits, so the wait does not dereference a list
    // that failed to open.
    ASSERT_TRUE(list && until([&] { return list->dpArray().size() == 5; }));
    settle();
    struct Case {
        std::string kind;
        std::string event;
    };
    const Case cases[] = {
        { "temp", "5lldnkDIEvZieuywhUjBR" },
        { "humidity", "5yStTid3h3zWZM6I7XhCS" },
        { "condition", "2Hpmd9iqNWGzJu3OQSoLN" },
        { "pm25", "2oYSI43Im6bKoP1V2JtiG" },
        { "aqi", "1hkWWv94VaD0DZODfIsYN" },
    };
    // Starts below zero so that a first row at y 0 still passes. Each row must then lie strictly
    // lower than the one before: with rows at 0 and 48, 0 > -1 and 48 > 0 hold, while two rows at
    // the same height fail.
    double above = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The id of a row is "weather_" and the cloud's kind, so "pm25" is looked up as
        // "weather_pm25".
        auto cell = cellWithId<JVSelConditionTableViewCell>("weather_" + c.kind);
        ASSERT_TRUE(cell) << UITestDriver::viewDump();
        EXPECT_GT(cell->frame().origin.y, above) << "the cloud's order";
        above = cell->frame().origin.y;
        RecordMenuEvents events;
        ASSERT_TRUE(tap("weather_" + c.kind));
        auto picker = top<JVConditionSelectDPViewController>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->model().entitySubId, c.kind);
        // The row is the edited condition's place in the scene's list; -1 stands for none, where a
        // picker for an existing condition is given 0 or more.
        EXPECT_EQ(picker->row(), -1) << "a new condition";
        EXPECT_EQ(MenuEvents::ids, std::vector<std::string> { c.event });
        // The picker's question about the home's place has to go before the way back, or it would
        // stay up over the list and the next tap.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        back();
        // Fatal on purpose: the remaining cases tap rows of this very list and would only fail in
        // confusing ways from another screen.
        ASSERT_EQ(top<JVSelectWhetherViewController>(), list);
    }
}

// The refusal: the condition test first, then the actions; only the first
// condition counts, and a tap-to-run first leaves the row open.
TEST_F(ConditionTypeMenu, TapToRunIsRefusedBesideOtherConditionsOrActionsItCannotRun)
{
    // A null refusal means that the row is open. Otherwise it is the exact text which the refusal
    // gives and a tap on the row shows.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JarvoSmartSceneConditionModel>> conditions;
        std::vector<const char*> executors;
        const char* refusal;
    };
    auto tapToRun = [] {
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = JarvoSmartSceneConditionModel::kTapToRun;
        return c;
    };
    // Two cases pin the order of the tests. "weather first, runs a scene" has both reasons to
    // refuse and expects the text about conditions, so that test wins. "tap-to-run first" holds a
    // weather condition in second place and is still accepted, so the first condition alone
    // decides. The remaining refusals show one executor each, and "runs a scene" puts it behind a
    // harmless "dpIssue" to show that later actions count too.
    const Case cases[] = {
        { "empty", {}, {}, nullptr },
        { "a device action", {}, { "dpIssue", "delay" }, nullptr },
        { "tap-to-run first", { tapToRun(), weatherCondition("temp", "") }, {}, nullptr },
        { "weather first", { weatherCondition("temp", "") }, {}, "Tap to run cannot join other conditions" },
        { "weather first, runs a scene", { weatherCondition("temp", "") }, { "ruleTrigger" }, "Tap to run cannot join other conditions" },
        { "runs a scene", {}, { "dpIssue", "ruleTrigger" }, "An action of this rule cannot run by a tap" },
        { "pushes", {}, { "appPushTrigger" }, "An action of this rule cannot run by a tap" },
        { "calls", {}, { "mobileVoiceSend" }, "An action of this rule cannot run by a tap" },
        { "texts", {}, { "smsSend" }, "An action of this rule cannot run by a tap" },
    };
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = session();
        ASSERT_TRUE(scene);
        // Both lists are set anew before the menu opens: an accepted tap adds a condition to this
        // scene, and without the reset it would carry over into the next case.
        scene->conditions = c.conditions;
        scene->actions.clear();
        for (auto e : c.executors)
            scene->actions.push_back(actionRunning(e));
        auto menu = openMenu();
        auto row = cellWithId<JVSelManualTableViewCell>("auto_manual");
        ASSERT_TRUE(row);
        // The null pointer is turned into an empty optional by hand, since building a std::string
        // from a null pointer is undefined behaviour.
        EXPECT_EQ(JVSelManualTableViewCell::refusal(), c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt);
        EXPECT_NEAR(row->titleLabel()->alpha(), c.refusal ? 0.4 : 1.0, 1e-6);
        // The arrow and the warning picture exclude each other: an open row shows the arrow, a
        // refused one the warning.
        EXPECT_EQ(row->arrowImageView()->isHidden(), c.refusal != nullptr);
        EXPECT_EQ(row->warningImageView()->isHidden(), c.refusal == nullptr);
        // Taken before the tap, because the cases start with different counts. "empty" goes from 0
        // to 1 and "tap-to-run first" from 2 to 3, while a refused case keeps its count.
        const auto before = scene->conditions.size();
        ASSERT_TRUE(tap("auto_manual"));
        if (c.refusal) {
            EXPECT_TRUE(UITestDriver::findViewWithText(c.refusal)) << UITestDriver::viewDump();
            EXPECT_EQ(top<JVSelConditionViewController>(), menu) << "nothing opens";
            EXPECT_EQ(scene->conditions.size(), before) << "nothing added";
            // Only a refused tap needs this step. An accepted one has already left the menu for
            // the editor, which the other branch checks.
            back();
        } else {
            // The new condition must be the last one, so the conditions that were there keep their
            // places in front of it.
            ASSERT_TRUE(top<JVEditSceneViewController>()) << UITestDriver::viewDump();
            ASSERT_EQ(scene->conditions.size(), before + 1);
            EXPECT_EQ(scene->conditions.back()->entityType, JarvoSmartSceneConditionModel::kTapToRun);
            EXPECT_EQ(scene->conditions.back()->entityName, "Tap to run");
        }
        // Several cases expect the same refusal text. A message left on screen would let the next
        // of them pass without its own.
        JVProgressHUD::hideAllHUDFor(nullptr);
        settle(1);
    }
}

TEST_F(ConditionTypeMenu, ARefusedTapToRunRowIsFadedWithTheWarningPicture)
{
    openEditor();
    session()->conditions = { weatherCondition("temp", "Temperature : above 30\u00B0C") };
    // Nothing is handed to the menu here; the row is refused because of the condition put into the
    // session's scene.
    openMenu();
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kPictures, "condition_type_menu_refused"));
    auto warning = cellWithId<JVSelManualTableViewCell>("auto_manual")->warningImageView();
    ASSERT_TRUE(warning->image());
    auto expected = UIImage::imageNamed(JVSelManualTableViewCell::kWarning);
    ASSERT_TRUE(expected);
    // Compares the encoded pictures, not the pointers, so the cell may hold its own image object
    // as long as the content is the same.
    EXPECT_EQ(*warning->image()->pngData(), *expected->pngData());
    EXPECT_EQ(warning->frame().size, (CGSize { 16, 16 }));
}

// The menu as the catalogue answers: a failure says so and lists nothing;
// an empty catalogue leaves the three fixed rows; a device kind the menu
// has no picker for is listed and does nothing.
TEST_F(ConditionTypeMenu, TheRowsFollowTheCataloguesAnswer)
{
    openEditor();
    // The rows do double duty: an empty list means that no row shows and also that the error text
    // must be on screen.
    struct Case {
        const char* what;
        std::optional<CloudFault> fault;
        std::vector<std::string> rows; // the rows' titles, empty: none
    };
    const Value empty = Value::dict({ { "envConds", Value::array({}) }, { "devConds", Value::array({}) } });
    // One device kind, with an entityType the menu has no picker for. Its title is the entityName,
    // which the checks below look for.
    const Value unknownKind = Value::dict({ { "envConds", Value::array({}) },
        { "devConds", Value::array({ Value::dict({ { "entityName", "Doorbell rings" }, { "entityType", 5 }, { "entitySubId", "ring" } }) }) } });
    const std::string manual = jv_localized("scene_click_execute"), timer = jv_localized("timer"),
                      device = jv_localized("jv_smart_scene_device");
    const Case cases[] = {
        { "failed", CloudFault::serverError(JVSceneConditionCatalogue::kApi, "SYSTEM_BUSY", "The catalogue is resting"), {} },
        { "empty", CloudFault::overrideResult(JVSceneConditionCatalogue::kApi, empty), { manual, timer, device } },
        { "a kind without a picker", CloudFault::overrideResult(JVSceneConditionCatalogue::kApi, unknownKind),
            { manual, timer, device, "Doorbell rings" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->clearFaults();
        // A catalogue kept from the round before would answer in place of the cloud, and the fault
        // injected below would not be met.
        JVSceneConditionCatalogue::shared()->clear();
        if (c.fault)
            cloud->injectFault(*c.fault);
        // Not opened with openMenu(), which expects loaded() to become true; the failing case does
        // not get there. The wait therefore ends on whichever comes first, the loaded menu or the
        // error alert.
        auto menu = std::make_shared<JVSelConditionViewController>();
        nav->pushViewController(menu, false);
        ASSERT_TRUE(until([&] { return menu->loaded() || JXProgressUtils::lastErrorAlert() != nullptr; }));
        settle();
        auto table = menu->tableView();
        // Collected section by section and row by row, so the comparison covers the order as well
        // as the titles. A null cell or one of another class fails the cast and is left out.
        std::vector<std::string> titles;
        for (long section = 0; section < table->numberOfSections(); ++section)
            for (long row = 0; row < table->numberOfRowsInSection(section); ++row)
                if (auto cell = std::dynamic_pointer_cast<JVSceneLeftRightLabelTableViewCell>(
                        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section))))
                    titles.push_back(cell->titleLabel()->text());
        EXPECT_EQ(titles, c.rows);
        EXPECT_EQ(bool(UITestDriver::findViewWithText("The catalogue is resting")), c.rows.empty());
        // An alert still standing would end the next round's wait at once, before its menu had
        // loaded.
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismissAnimated(false, nullptr);
        // The emptiness test has to come first, because back() on an empty vector is undefined
        // behaviour, and the failed case has no rows.
        if (!c.rows.empty() && c.rows.back() == "Doorbell rings") {
            ASSERT_TRUE(tapText("Doorbell rings"));
            EXPECT_EQ(top<JVSelConditionViewController>(), menu) << "nothing opens";
        }
        nav->popToViewController(nav->viewControllers().front(), false);
        settle();
        // A failed ASSERT inside openEditor() returns from that function alone. The wrapper stops
        // this test too, so the next case does not run without an editor.
        ASSERT_NO_FATAL_FAILURE(openEditor());
    }
    cloud->clearFaults();
}

// A weather row names the handed-in condition's value only for its own
// kind, and only when the condition's text has a ":".
TEST_F(ConditionTypeMenu, AWeatherRowShowsTheHandedInConditionOfItsKind)
{
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartSceneConditionModel> handed;
        std::string temperatureSubtitle;
    };
    // Matches the temperature row in kind and has a ":" in its text, so the type, 1 in place of 3,
    // is the only thing that can keep its value off the row.
    auto device = weatherCondition("temp", "Lamp : on");
    device->entityType = 1;
    // The subtitle is what follows the last ":", with nothing trimmed. "Temperature : above 30°C"
    // gives " above 30°C" with its leading space, and "a:b:c" gives "c" rather than "b:c". Without
    // a ":" the subtitle is empty, not the whole text.
    const Case cases[] = {
        { "none", nullptr, "" },
        { "the same kind", weatherCondition("temp", "Temperature : above 30\u00B0C"), " above 30\u00B0C" },
        { "the last part", weatherCondition("temp", "a:b:c"), "c" },
        { "no colon", weatherCondition("temp", "Temperature above 30"), "" },
        { "another kind", weatherCondition("humidity", "Humidity : dry"), "" },
        { "not weather", device, "" },
    };
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openMenu(c.handed);
        auto temperature = UITestDriver::findViewWithText("Temperature");
        ASSERT_TRUE(temperature);
        std::shared_ptr<JVSelConditionTableViewCell> cell;
        // Climbs from the title label to the cell around it, and stops at the first cell or where
        // no superview is left; in that case the ASSERT below fails.
        for (auto up = temperature->superview(); up && !cell; up = up->superview())
            cell = std::dynamic_pointer_cast<JVSelConditionTableViewCell>(up);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->subTitleLabel()->text(), c.temperatureSubtitle);
        // Pops this menu so that the next search for "Temperature" finds the row of the next menu
        // and not this one's.
        back();
    }
}

// The fence row, in any table that lists it: the explanation once, then
// the arrive/leave choice with "Always", else the guidance.
TEST_F(ConditionTypeMenu, TheFenceRowLeadsToTheChoiceOrTheGuidance)
{
    // The explained flag is the state before the tap. The guided flag is the outcome: true for the
    // guidance, false for the arrive/leave choice.
    struct Case {
        const char* name;
        bool explained;
        CLAuthorizationStatus status;
        bool guided;
    };
    const Case cases[] = {
        { "first time, always", false, CLAuthorizationStatus::AuthorizedAlways, false },
        { "explained, always", true, CLAuthorizationStatus::AuthorizedAlways, false },
        { "explained, when in use", true, CLAuthorizationStatus::AuthorizedWhenInUse, true },
        { "first time, never asked", false, CLAuthorizationStatus::NotDetermined, true },
    };
    // The authorization is static and would reach into later tests. A destructor puts it back even
    // when an ASSERT leaves the loop early.
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in both directions every round, because the "OK" of a first-time case stores
        // true. Without the reset "first time, never asked" would start as already explained.
        JVSLKVOperator::setNumberValue(Value(c.explained), JVSceneConditionRoutes::kGeofencePrivacyKey);
        CLLocationManager::setAuthorizationStatus(c.status);
        // Permission while in use is not enough: only AuthorizedAlways gives true, and
        // NotDetermined gives false like the rest.
        EXPECT_EQ(JVFenceTableViewCell::checkLocationAuthorization(), c.status == CLAuthorizationStatus::AuthorizedAlways);
        // A plain controller and not the menu, to show that the row finds the way by itself and
        // needs nothing from the screen that lists it.
        auto host = std::make_shared<UIViewController>();
        auto table = std::make_shared<JVTableView>(CGRect::make(0, 100, 375, 400));
        // The first call ties "item_fence" to the cell class, the second lists a cell under that
        // name, so the two strings must stay the same.
        table->jv_config([](JVTableViewMaker& m) { m.cls("item_fence", "JVFenceTableViewCell"); });
        table->jv_setup([](JVTableViewMaker& m) {
            m.section("default");
            m.cell("item_fence").height(48).accessibilityIdentifier("fence_row").rawModel(Value::dict({ { "title", "Location" } }));
        });
        host->view()->addSubview(table);
        // Drops the screens of the previous round, so "fence_row" names one row only.
        nav->setViewControllers({ host }, false);
        settle();
        auto cell = cellWithId<JVFenceTableViewCell>("fence_row");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), "Location");
        ASSERT_TRUE(tap("fence_row"));
        // The first tap stops at the explanation and leaves the host on top. It is the "OK" that
        // stores the flag and leads on, to the same screen that an explained user reaches with the
        // tap itself.
        if (!c.explained) {
            EXPECT_EQ(top<UIViewController>(), host) << "the explanation comes first";
            ASSERT_TRUE(UITestDriver::findViewWithText("The automation runs when this phone arrives at or leaves the place. The app watches the place in the background.")) << UITestDriver::viewDump();
            ASSERT_TRUE(tapText("OK"));
            EXPECT_TRUE(JVSLKVOperator::boolValueForKey(JVSceneConditionRoutes::kGeofencePrivacyKey).boolValue());
        }
        if (c.guided)
            EXPECT_TRUE(top<JVGeofencePrivacyController>()) << UITestDriver::viewDump();
        else
            EXPECT_TRUE(top<JVGeofenceTypeSelectController>()) << UITestDriver::viewDump();
    }
}

// The guide's and the editor's new-condition entries open their picker on
// the top screen's stack; the geofence one only once the app may use the
// location at all times, else the guidance to it.
TEST_F(ConditionTypeMenu, TheNewConditionOpenersPushTheirPickerOnTheTopStack)
{
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    // Counts the explanation as already given, so the geofence cases go straight on to the choice
    // or the guidance.
    JVSLKVOperator::setNumberValue(Value(true), JVSceneConditionRoutes::kGeofencePrivacyKey);
    struct Case {
        const char* name;
        void (*open)();
        CLAuthorizationStatus status;
        std::function<bool()> opened;
    };
    const Case cases[] = {
        { "weather", JVSmartSceneUtil::gotoSelectConditionWhether, CLAuthorizationStatus::AuthorizedAlways,
            [] { return top<JVSelectWhetherViewController>() != nullptr; } },
        { "timer", JVSmartSceneUtil::gotoSelectConditionTimer, CLAuthorizationStatus::AuthorizedAlways,
            [] { return top<JVSelDateViewController>() != nullptr; } },
        { "geofence, always", JVSmartSceneUtil::gotoSelectConditionLocaltion, CLAuthorizationStatus::AuthorizedAlways,
            [] { return top<JVGeofenceTypeSelectController>() != nullptr; } },
        { "geofence, when in use", JVSmartSceneUtil::gotoSelectConditionLocaltion, CLAuthorizationStatus::AuthorizedWhenInUse,
            [] { return top<JVGeofencePrivacyController>() != nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLLocationManager::setAuthorizationStatus(c.status);
        EXPECT_EQ(JVSmartSceneUtil::checkLocationAuthorization(), c.status == CLAuthorizationStatus::AuthorizedAlways);
        auto host = std::make_shared<UIViewController>();
        // Each round starts from a stack of one, which is what makes the size of 2 below mean
        // exactly one push.
        nav->setViewControllers({ host }, false);
        settle();
        c.open();
        settle();
        EXPECT_TRUE(c.opened()) << UITestDriver::viewDump();
        EXPECT_EQ(nav->viewControllers().size(), 2u) << "one picker, pushed on the stack shown";
    }
}

// The editor's "More conditions" opens the menu in the signed-in user's
// unit: a Fahrenheit user's catalogue (shared with the weather list) is
// asked for in Fahrenheit.
TEST_F(ConditionTypeMenu, MoreConditionsOpensTheMenuInTheUsersTemperatureUnit)
{
    // In these cases unit 2 is Fahrenheit and unit 1 Celsius. Fahrenheit runs first and the test
    // does not clear the catalogue in between, so the second round also checks that a change of
    // unit brings a catalogue in the new one.
    struct Case {
        std::int64_t unit;
        bool fahrenheit;
        const char* temperatureUnit;
    };
    const Case cases[] = { { 2, true, "\u00B0F" }, { 1, false, "\u00B0C" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Set before the editor and the menu open, so that the menu has the right unit from its
        // first request.
        JarvoUser::sharedInstance()->setTempUnit(c.unit);
        openEditor();
        ASSERT_TRUE(tap("setauto_addcondition"));
        ASSERT_TRUE(tapKindFurtherDown("More conditions"));
        auto menu = top<JVSelConditionViewController>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->isFahrenheit(), c.fahrenheit);
        ASSERT_TRUE(until([&] { return menu->loaded(); }));
        const auto& catalogue = JVSceneConditionCatalogue::shared()->last();
        ASSERT_TRUE(catalogue);
        auto temp = std::find_if(catalogue->envConditions.begin(), catalogue->envConditions.end(),
            [](const auto& k) { return k.entitySubId == "temp"; });
        // Has to be fatal: the line below dereferences the iterator, which must not be the end of
        // the list.
        ASSERT_NE(temp, catalogue->envConditions.end());
        EXPECT_EQ(temp->property["unit"].stringValue(), c.temperatureUnit);
    }
    JarvoUser::sharedInstance()->setTempUnit(1);
}

} // namespace
} // namespace conditiontest

