// The device-panel factory hands cameras to the camera modules: a device
// of panel kind "NA" gets the camera service's panel for its panel name
// (ids set, pushed), a name without a native panel the upgrade alert, and
// a script camera of category "sp" the camera container's, or the alert
// while there is none.

#include <gtest/gtest.h>

#include "features/camera/module/JVCameraPanelProtocolImpl.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "tests/uikit/core/UIKitCoreFixture.h"

namespace {

// An empty camera panel whose one job is to exist in the class registry, so that the name stored
// in the panel table can be turned into a real screen and compared by class name afterwards.
class HandOverLivePanel : public JVBaseCameraViewController {
    JV_CLASS(HandOverLivePanel, JVBaseCameraViewController)
};
JV_REGISTER_CLASS(HandOverLivePanel);

struct CameraPanelHandOver : uikit_core_test::UIKitCoreTest {
    void SetUp() override
    {
        UIKitCoreTest::SetUp();
        // The camera SDK object is shared by the whole program, so its table is kept here and put
        // back in TearDown; otherwise the two names added below would leak into later tests.
        savedDict = JVCameraPanelSDK::sharedInstance()->panelDict();
        auto dict = savedDict;
        dict["commonCamera2"] = "HandOverLivePanel";
        // A name the table knows whose class no library of this program registers.
        dict["handOverMissing"] = "HandOverMissingPanel";
        JVCameraPanelSDK::sharedInstance()->setPanelDict(dict);
        // The camera service as the panel layer finds it, without the module framework.
        JVPanelMediator::sharedInstance().setIsJVModule(false);
        // The factory looks the camera service up by protocol name, so this registration must be
        // in place before open() runs. TearDown takes it out before the mediator is switched back
        // to modules.
        JVPanelMediator::sharedInstance().registService(JVCameraProtocol::kProtocolName,
            std::make_shared<JVCameraPanelProtocolImpl>());
        auto& env = JVPanelViewControllerFactory::environment();
        env.currentHomeId = [] { return std::optional<std::int64_t>(7); };
        env.sdkEnv = [] { return std::int64_t(0); };
        env.showError = [](const std::string&) { };
        env.showUpgradeAlert = [this] { ++upgradeAlerts; };
        // Completing at once with no error lets the factory go straight on to choosing a panel,
        // with no preloading to wait for.
        env.prepare = [](const std::shared_ptr<JarvoSmartDeviceModel>&, std::int64_t, bool,
                          JVPanelPreloader::Completion completion) { completion(std::nullopt); };
        // Push and present fill the same list, so the test checks which screen appears without
        // depending on how the factory shows it.
        env.push = [this](const std::shared_ptr<UIViewController>& screen) { pushed.push_back(screen); };
        env.present = [this](const std::shared_ptr<UIViewController>& screen) { pushed.push_back(screen); };
    }
    void TearDown() override
    {
        // The environment's functions capture this fixture, so they must be dropped before it is
        // destroyed.
        JVPanelViewControllerFactory::resetEnvironment();
        JVPanelMediator::sharedInstance().unregistServiceOfProtocol(JVCameraProtocol::kProtocolName);
        JVPanelMediator::sharedInstance().setIsJVModule(true);
        JVCameraPanelSDK::sharedInstance()->setPanelDict(savedDict);
        UIKitCoreTest::TearDown();
    }
    // Opens a camera through the factory and returns the error it answers with, empty on success.
    // The given fields are laid over a basic camera record, so a case names just the values that
    // matter to it.
    std::optional<NSError> open(Value fields)
    {
        Value json = Value::dict({ { "devId", "cam1" }, { "productId", "camsim.standard" }, { "homeId", 7 }, { "name", "Porch" } });
        for (const auto& [key, value] : fields.dictionaryValue())
            json.set(key, value);
        auto model = JarvoSmartDeviceModel::fromJSON(json);
        model->setHomeId(7);
        std::optional<NSError> answer;
        int calls = 0;
        // The callback writes to locals by reference, so it has to run before open() returns; the
        // clock step and the idle run loop below give delayed work its chance.
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(model, nullptr, Value(), Value(),
            [&](const std::optional<NSError>& error) { answer = error, ++calls; });
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        // A callback that never came would also leave the answer empty and look like success; the
        // count tells the two apart.
        EXPECT_EQ(calls, 1);
        return answer;
    }

    std::map<std::string, std::string> savedDict;
    int upgradeAlerts { 0 };
    std::vector<std::shared_ptr<UIViewController>> pushed;
};

} // namespace

TEST_F(CameraPanelHandOver, CamerasAreHandedToTheCameraModules)
{
    struct Case {
        const char* what;
        Value fields;
        const char* screenClass; // nullptr: the upgrade alert
    } cases[] = {
        { "a live panel", Value::dict({ { "uiType", "NA" }, { "uiName", "commonCamera2" } }), "HandOverLivePanel" },
        { "a panel name this build has no panel for", Value::dict({ { "uiType", "NA" }, { "uiName", "handOverMissing" } }), nullptr },
        { "an unknown panel name", Value::dict({ { "uiType", "NA" }, { "uiName", "robot" } }), nullptr },
        { "a script camera without its container", Value::dict({ { "uiType", "RN" }, { "category", "sp" }, { "uiId", "cam" } }), nullptr },
    };
    for (const auto& c : cases) {
        pushed.clear();
        upgradeAlerts = 0;
        auto error = open(c.fields);
        if (!c.screenClass) {
            // A refused camera must show all three signs: an error for the caller, exactly one
            // alert, and no screen.
            EXPECT_TRUE(error) << c.what;
            EXPECT_EQ(upgradeAlerts, 1) << c.what;
            EXPECT_TRUE(pushed.empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(error) << c.what << ": " << (error ? error->localizedDescription() : "");
        ASSERT_EQ(pushed.size(), 1u) << c.what;
        auto panel = std::dynamic_pointer_cast<JVBaseCameraViewController>(pushed[0]);
        ASSERT_NE(panel, nullptr) << c.what;
        EXPECT_STREQ(panel->className(), c.screenClass);
        EXPECT_EQ(panel->devId(), "cam1");
        // The record has no gateway id of its own, yet the panel reports the device id for both.
        EXPECT_EQ(panel->gwId(), "cam1");
    }
}
