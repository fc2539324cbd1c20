#pragma once
// The condition pickers reached by taps from a new automation's editor,
// against the local cloud: the editor on the automation page, taps by
// identifier and by visible text, the lamp-on action through the device
// picker, naming and saving a rule switched on, and a device's report as
// the cloud stands in for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace conditiontest {

// Keeps the city a city list hands back.
struct ChosenCity : JVSelectCityViewControllerDelegate {
    std::optional<JarvoSmartCityModel> city;
    void viewController_didSelectCity(JVSelectCityViewController&, const JarvoSmartCityModel& chosen) override { city = chosen; }
};

inline constexpr const char* kPictures = "tests/features/scene/condition/reference";

class ConditionPickers : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        // A 24-hour clock.
        NSLocale::setCurrentLocaleIdentifier("en_GB");
        MKPlaceTable::setShared(MKPlaceTable::fromFile((testsupport::sourceDir() / "app" / "bundle" / "places.json").string()));
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneStyleDataSource::sharedInstance()->setChoices({ "#3A7BD5" }, { "https://icons/a.png" }, {});
        // No position until a test gives one.
        CLLocationSource::reset();
    }
    void TearDown() override
    {
        JVSceneConditionCatalogue::shared()->clear();
        CLLocationSource::reset();
        MKPlaceTable::setShared(nullptr);
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneStyleDataSource::sharedInstance()->clear();
        JVSceneStyleDataSource::sharedInstance()->setRandom(nullptr);
        NSTimeZone::setDefaultTimeZone(std::nullopt);
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        SceneTabFixture::TearDown();
    }

    template<class T> static std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(JV_TopViewController()); }

    bool tap(std::string_view id)
    {
        auto status = UITestDriver::tapViewWithAccessibilityIdentifier(id);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on " << id << "\n" << UITestDriver::viewDump();
        return bool(status);
    }

    // The add-item panel shows four kinds and part of the fifth; the ones
    // further down are reached by dragging its list up, as a user does.
    bool tapKindFurtherDown(std::string_view text)
    {
        if (auto row = UITestDriver::findViewWithText("Timer")) {
            CGRect b = row->bounds();
            CGPoint start = row->convertPoint_toView({ b.size.width / 2, b.size.height / 2 }, window.get());
            UITestDriver::drag(start, { start.x, start.y - 250 });
            settle();
        }
        return tapText(text);
    }

    bool tapText(std::string_view text)
    {
        auto status = UITestDriver::tapViewWithText(text);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on '" << text << "'\n" << UITestDriver::viewDump();
        return bool(status);
    }

    // Turns the lamp on through the add-action list's device picker, its
    // function list and value dialog.
    void pickLampOnAction()
    {
        ASSERT_TRUE(tap("setscene_adddevice"));
        ASSERT_TRUE(tapText("Operate a device"));
        ASSERT_TRUE(NSRunLoop::runUntil([] { return UITestDriver::findViewWithText(kLamp) != nullptr; }, 20.0))
            << UITestDriver::viewDump();
        settle();
        ASSERT_TRUE(tapText(kLamp));
        ASSERT_TRUE(NSRunLoop::runUntil([] { return UITestDriver::findViewWithText("switch_led") != nullptr; }, 20.0))
            << UITestDriver::viewDump();
        settle();
        ASSERT_TRUE(tapText("switch_led"));
        auto option = UITestDriver::findViewWithText("On");
        ASSERT_TRUE(option && option->superview()) << UITestDriver::viewDump();
        ASSERT_TRUE(UITestDriver::tapView(*option->superview()));
        settle();
        ASSERT_TRUE(tap("choose_devicedp_confirm"));
        settle(1);
        ASSERT_TRUE(tap("choose_function_next"));
        settle();
    }

    // The signed-in owner's account in a region the cloud keeps a city
    // list for ("AY", "SH"); other regions choose the city on a map.
    void signInWithRegion(const std::string& region)
    {
        auto account = *cloud->store().account("owner-uid");
        account.regionCode = region;
        ASSERT_TRUE(cloud->store().updateAccount(account));
        signInAs(owner, "owner-uid");
    }

    // Scrolls the editor until the row is in sight, then taps it.
    bool tapRow(const std::string& id)
    {
        auto row = UITestDriver::findViewWithAccessibilityIdentifier(id);
        if (!row)
            return tap(id);
        for (auto up = row->superview(); up; up = up->superview())
            if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(up)) {
                // Where the row (or the cell in it) lies in the scrolled content.
                double top = 0;
                for (auto v = row; v && v != scroll; v = v->superview())
                    top += v->frame().origin.y;
                scroll->setContentOffset({ 0, std::max(0.0, top - 100) });
                break;
            }
        settle();
        return tap(id);
    }

    void back()
    {
        nav->popViewControllerAnimated(false);
        settle();
    }

    // A new automation's bare editor, from the automation page.
    void openEditor()
    {
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        nav->setViewControllers({ page }, false);
        settle();
        ASSERT_TRUE(until([&] { return !store()->all().empty(); }));
        settle();
        ASSERT_TRUE(tap("scenepage_tab_autos"));
        ASSERT_TRUE(openNewEditor());
        ASSERT_TRUE(top<JVEditSceneViewController>()) << UITestDriver::viewDump();
    }

    std::optional<Value> cloudRuleNamed(const std::string& name)
    {
        for (const auto& [id, rule] : cloud->store().documents("scene-rule"))
            if (rule["name"].stringValue() == name)
                return rule;
        return std::nullopt;
    }

    // The lamp off before an automation is to turn it on.
    void lampOffFirst()
    {
        auto lampOff = created(Value::dict({ { "name", "Lamp off" }, { "actions", Value::array({ switchAction(kLamp, false) }) } }));
        ASSERT_TRUE(lampOff);
        cloud->scenes().run(*cloud->store().document("scene-rule", lampOff->sceneId), "manual", "owner-uid");
        ASSERT_TRUE(until([&] { return !cloudDevice(kLamp).dps["1"].boolValue(); }));
    }

    // Names the automation being edited, saves it and turns it on when asked.
    void saveEnabled(const std::string& name)
    {
        ASSERT_TRUE(tap("scene_name_row"));
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
        ASSERT_TRUE(field);
        // Typed as a user would: Save is off until something is typed.
        ASSERT_TRUE(UITestDriver::typeText(name));
        ASSERT_EQ(field->text(), name);
        ASSERT_TRUE(tap("dialog_confirm"));
        ASSERT_TRUE(tap(editorSaveId()));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("The automation is saved. Turn it on now?") != nullptr; }));
        settle();
        ASSERT_TRUE(tap("alert_1"));
        ASSERT_TRUE(until([&] { return cloudRuleNamed(name) && (*cloudRuleNamed(name))["enabled"].boolValue(); }));
    }

    // A device reports a point, as the cloud stands in for it when a rule sets it.
    void reportThroughCloud(const std::string& devId, const std::string& dpId, const Value& value)
    {
        auto rule = created(Value::dict({ { "name", "Report " + dpId },
            { "actions", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", devId },
                             { "executorProperty", Value::dict({ { dpId, value } }) } }) }) } }));
        ASSERT_TRUE(rule);
        cloud->scenes().run(*cloud->store().document("scene-rule", rule->sceneId), "manual", "owner-uid");
        ASSERT_TRUE(until([&] { return cloudDevice(devId).dps[dpId] == value; }));
    }

    static std::shared_ptr<JarvoSmartSceneModel> session() { return JVSceneEditManager::sharedInstance()->currentSceneModel(); }
};

} // namespace conditiontest
