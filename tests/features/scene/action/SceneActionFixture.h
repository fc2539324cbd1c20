#pragma once
// The action pickers against the local cloud: the scene tab's world
// (SceneTabFixture: owner, home, lamp and plug, the tab's modules and a
// key window) with the lamp's brightness shown in percent, and helpers that
// tap through the editor's add-action list and the pickers.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/scene/action/JVSceneSelectFeatureDialogService.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "features/scene/tab/JVSmartSceneIndexViewController.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "platform/uikit/controls/UITextField.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/scene/SceneTabFixture.h"
#include "tools/cloud/CloudSceneNotices.h"
#include "uikit/core/JVUIKitFunctions.h"

class SceneActionFixture : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        // The notice packages are bought at the services list's partner pages.
        ASSERT_TRUE(CloudValueAddedCalls::publishServices(*cloud));
        JVSceneStyleDataSource::sharedInstance()->setChoices({ "#3A7BD5" }, { "https://icons/a.png" }, {});
        // The lamp shows its brightness (10..1000) in percent.
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "lamp.p" }, { "name", "Lamp" },
            { "schemaInfo", Value::dict({ { "schema", devicekit::schemaJSON().toJSON() },
                                { "schemaExt", R"([{"id": 2, "inputType": "percent"}])" } }) } })));
        // The kit takes a product from a cached device of it: forget the lamp first.
        JVHomeCacheService::sharedInstance()->removeDeviceWithDevId(kLamp);
        JVHomeCacheService::sharedInstance()->drain();
        sync(kLamp);
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        // The pages go before the cloud does, so none of their calls fails
        // into the next test's screen.
        if (nav)
            nav->setViewControllers({ root }, false);
        settle();
        JVSceneEditManager::sharedInstance()->clearCurrentSceneModel();
        JVSceneEditManager::sharedInstance()->setSceneType(0);
        JVSceneStyleDataSource::sharedInstance()->clear();
        JVSceneStyleDataSource::sharedInstance()->setRandom(nullptr);
        SceneTabFixture::TearDown();
        // A call the stopped cloud failed shows its alert now; it goes too.
        NSRunLoop::runUntilIdle();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<JVSmartSceneIndexViewController> showTab(bool automations = false)
    {
        auto page = std::make_shared<JVSmartSceneIndexViewController>();
        nav->setViewControllers({ page }, false);
        settle();
        if (automations)
            tap("scenepage_tab_autos");
        return page;
    }

    static std::shared_ptr<JVEditSceneViewController> editor()
    {
        return std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
    }
    template<class T> static std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(JV_TopViewController()); }

    bool tap(std::string_view id)
    {
        auto status = UITestDriver::tapViewWithAccessibilityIdentifier(id);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on " << id << ": " << status.error().message() << "\n" << UITestDriver::viewDump();
        return bool(status);
    }
    bool tapText(std::string_view text)
    {
        auto status = UITestDriver::tapViewWithText(text);
        settle();
        if (!status)
            ADD_FAILURE() << "no tap on '" << text << "': " << status.error().message() << "\n" << UITestDriver::viewDump();
        return bool(status);
    }
    // An option row of the open value dialog, by its text.
    bool tapOption(std::string_view text)
    {
        auto label = UITestDriver::findViewWithText(text);
        auto cell = label ? label->superview() : nullptr;
        auto status = cell ? UITestDriver::tapView(*cell) : Status(std::unexpected(NSError("test", 1, "no option")));
        settle();
        if (!status)
            ADD_FAILURE() << "no option '" << text << "': " << status.error().message() << "\n" << UITestDriver::viewDump();
        return bool(status);
    }
    void name(const std::string& text)
    {
        ASSERT_TRUE(tap("scene_name_row"));
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("scene_name"));
        ASSERT_TRUE(field) << UITestDriver::viewDump();
        // Typed as a user would: a name already there is replaced, not typed onto.
        ASSERT_TRUE(UITestDriver::typeText(text));
        ASSERT_EQ(field->text(), text);
        ASSERT_TRUE(tap("dialog_confirm"));
    }
    // A new rule's bare editor; tap-to-run unless automations.
    void newRule(bool tapToRun)
    {
        ASSERT_TRUE(openNewEditor());
        ASSERT_TRUE(editor()) << UITestDriver::viewDump();
        if (tapToRun) {
            ASSERT_TRUE(tap("setauto_addcondition"));
            ASSERT_TRUE(tapText("Tap to run"));
        }
    }
    // The add-action list's kind, by its text.
    void addAction(const std::string& kindText)
    {
        ASSERT_TRUE(tap("setscene_adddevice"));
        ASSERT_TRUE(tapText(kindText));
    }
    // Device picker -> the device's function list, once it has loaded.
    void openFunctions(const std::string& deviceName)
    {
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(deviceName) != nullptr; })) << UITestDriver::viewDump();
        ASSERT_TRUE(tapText(deviceName));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("choose_function") != nullptr; }))
            << UITestDriver::viewDump();
    }
    // The slider page of the open value dialog.
    static std::shared_ptr<JVSmartActionDialogNumericSliderView> sliderPage()
    {
        auto add = UITestDriver::findViewWithAccessibilityIdentifier("jv_smart_action_dialog_add");
        auto view = add ? add->superview() : nullptr;
        return std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(view);
    }
    // Plus taps on the open slider until it shows `value`.
    void stepSliderTo(double value)
    {
        auto page = sliderPage();
        ASSERT_TRUE(page) << UITestDriver::viewDump();
        for (int i = 0; i < 400 && page->slider()->value() < value - 1e-6; ++i)
            ASSERT_TRUE(UITestDriver::tapView(*page->addButton()));
        settle();
        ASSERT_NEAR(page->slider()->value(), value, 1e-3);
    }
    void saveDialog() { ASSERT_TRUE(tap("choose_devicedp_confirm")); settle(1); }

    std::vector<Value> cloudRules()
    {
        std::vector<Value> rules;
        for (const auto& [id, rule] : cloud->store().documents("scene-rule"))
            rules.push_back(rule);
        return rules;
    }
    std::optional<Value> cloudRuleNamed(const std::string& ruleName)
    {
        for (const auto& rule : cloudRules())
            if (rule["name"].stringValue() == ruleName)
                return rule;
        return std::nullopt;
    }
    // Saves the rule in the editor under the name and waits for the cloud.
    void saveAs(const std::string& ruleName, bool automation = false)
    {
        name(ruleName);
        ASSERT_TRUE(tap(editorSaveId()));
        if (automation) {
            ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("alert_1") != nullptr; }));
            ASSERT_TRUE(tap("alert_1"));
        }
        ASSERT_TRUE(until([&] { return cloudRuleNamed(ruleName).has_value() && editor() == nullptr; })) << UITestDriver::viewDump();
        settle(3);
    }
};
