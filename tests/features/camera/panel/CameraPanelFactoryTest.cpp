// The panel factory: which panel names make which panel classes, what gives
// nothing, the weak table of the panels' camera objects (replaceable), and
// the bundle the panels' strings come from.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "features/camera/panel/JVCameraPanelSDK.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/TestSupport.h"

namespace {

// A panel that makes its camera object as its device id is set, as the
// live panel does; the camera may be dropped to see the table forget it.
class CameraFactoryLivePanel : public JVBaseCameraViewController {
    JV_CLASS(CameraFactoryLivePanel, JVBaseCameraViewController)
public:
    void setDevId(const std::string& devId) override
    {
        // The id is stored first and the camera made in the same call, so a camera exists by the
        // time the factory has set the id and looks for one to enter in its table.
        JVBaseCameraViewController::setDevId(devId);
        m_camera = JarvoSmartCamera::initWithDeviceId(devId);
    }
    std::shared_ptr<JarvoSmartCamera> currentCamera() const override { return m_camera; }
    // Open to the tests, which reset it to end the camera's life while the panel itself lives on.
    std::shared_ptr<JarvoSmartCamera> m_camera;
};
// The factory finds a panel class by the text in its dictionary, so each test panel has to be
// registered, and the names written in SetUp must match the class names exactly.
JV_REGISTER_CLASS(CameraFactoryLivePanel);

// A panel whose camera comes only later.
class CameraFactoryLatePanel : public JVBaseCameraViewController {
    JV_CLASS(CameraFactoryLatePanel, JVBaseCameraViewController)
};
JV_REGISTER_CLASS(CameraFactoryLatePanel);

// Registered, but no camera page.
class CameraFactoryNotAPanel : public NSObject {
    // The name leads to a real class here, but one that does not derive from the camera page, so
    // the factory has to check the kind of object and not only that the class exists.
    JV_CLASS(CameraFactoryNotAPanel, NSObject)
};
JV_REGISTER_CLASS(CameraFactoryNotAPanel);

// Each test has a factory of its own and not the shared instance, so its camera table starts empty
// and the changed dictionary does not reach other tests.
struct CameraPanelFactory : ::testing::Test {
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        factory = std::make_shared<JVCameraPanelSDK>();
        // All six default names are given new classes below, so no real panel is built by these
        // tests.
        auto dict = JVCameraPanelSDK::defaultPanelDict();
        dict["commonCamera2"] = "CameraFactoryLivePanel";
        dict["commonCamera"] = dict["CameraPbList"] = dict["KAVRICamera"] = "CameraFactoryLatePanel";
        dict["singleHalfFisheyeCamera"] = "NoSuchPanelClassInThisBuild";
        dict["ipcBaseStation"] = "CameraFactoryNotAPanel";
        factory->setPanelDict(dict);
    }
    std::shared_ptr<JVCameraPanelSDK> factory;
};

} // namespace

TEST(CameraPanelTable, SixPanelNamesMapToTheirPanelClasses)
{
    // The whole map is compared, so a name added to the defaults fails this test just as a missing
    // or redirected one does. Three of the names share one class.
    const std::map<std::string, std::string> expected {
        { "commonCamera", "JVCameraPanelViewController" },
        { "commonCamera2", "JVCameraViewController" },
        { "CameraPbList", "JVCameraPanelViewController" },
        { "KAVRICamera", "JVCameraPanelViewController" },
        { "singleHalfFisheyeCamera", "JVSingleHalfFisheyeCameraViewController" },
        { "ipcBaseStation", "JVIPCBaseStationViewController" },
    };
    EXPECT_EQ(JVCameraPanelSDK::defaultPanelDict(), expected);
    EXPECT_EQ(JVCameraPanelSDK::sharedInstance(), JVCameraPanelSDK::sharedInstance());
}

TEST_F(CameraPanelFactory, ANameGivesItsPanelWithTheIdOrNothing)
{
    // Names are matched exactly, letter case included: "commonCamera2" gives a panel and
    // "commoncamera2" does not. An empty device id gives nothing even with a known name.
    struct Case {
        std::string devId, uiName;
        const char* panelClass; // nullptr: nothing
    } cases[] = {
        { "cam1", "commonCamera2", "CameraFactoryLivePanel" },
        { "cam1", "commonCamera", "CameraFactoryLatePanel" },
        { "cam1", "CameraPbList", "CameraFactoryLatePanel" },
        { "cam1", "KAVRICamera", "CameraFactoryLatePanel" },
        { "cam1", "", nullptr },
        { "cam1", "commoncamera2", nullptr },
        { "cam1", "COMMONCAMERA", nullptr },
        { "cam1", "sweeper", nullptr },
        { "", "commonCamera2", nullptr },
        { "cam1", "singleHalfFisheyeCamera", nullptr }, // a class this build lacks
        { "cam1", "ipcBaseStation", nullptr },          // a class that is no camera page
    };
    for (const auto& c : cases) {
        auto panel = factory->cameraViewControllerWithDeviceId(c.devId, c.uiName);
        if (!c.panelClass) {
            EXPECT_EQ(panel, nullptr) << c.devId << "/" << c.uiName;
            continue;
        }
        ASSERT_NE(panel, nullptr) << c.uiName;
        EXPECT_STREQ(panel->className(), c.panelClass) << c.uiName;
        EXPECT_EQ(panel->devId(), c.devId);
    }
}

TEST_F(CameraPanelFactory, TheActiveCameraTableHoldsLivingCamerasOnly)
{
    auto late = factory->cameraViewControllerWithDeviceId("cam1", "commonCamera");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(factory->activeCameraForDevice("cam1"), nullptr) << "no camera yet, no entry";
    EXPECT_TRUE(factory->currentActiveCameras().empty());

    // Both panels are for cam1, and the table keeps one entry per device id, so making the second
    // replaces the first one's camera while both panels are alive.
    auto first = std::dynamic_pointer_cast<CameraFactoryLivePanel>(factory->cameraViewControllerWithDeviceId("cam1", "commonCamera2"));
    auto second = std::dynamic_pointer_cast<CameraFactoryLivePanel>(factory->cameraViewControllerWithDeviceId("cam1", "commonCamera2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(factory->activeCameraForDevice("cam1"), second->currentCamera()) << "the second panel's camera wins";
    EXPECT_EQ(factory->currentActiveCameras().size(), 1u);

    auto other = std::dynamic_pointer_cast<CameraFactoryLivePanel>(factory->cameraViewControllerWithDeviceId("cam2", "commonCamera2"));
    EXPECT_EQ(factory->currentActiveCameras().size(), 2u);
    // Held weakly: released with its panel's camera.
    second->m_camera.reset();
    // The first panel's camera is still alive, yet cam1 now gives nothing: its entry was
    // overwritten, and the table does not fall back to an earlier camera.
    EXPECT_EQ(factory->activeCameraForDevice("cam1"), nullptr);
    ASSERT_EQ(factory->currentActiveCameras().size(), 1u);
    EXPECT_EQ(factory->currentActiveCameras()[0], other->currentCamera());

    // A null camera and an empty id both leave nothing to be found. The last step shows that
    // "cam3" can still be filled afterwards, and that the table goes by the id it is given: the
    // camera stored there was made for cam1.
    factory->setActiveCamera(nullptr, "cam3");
    factory->setActiveCamera(first->currentCamera(), "");
    EXPECT_EQ(factory->activeCameraForDevice("cam3"), nullptr);
    EXPECT_EQ(factory->activeCameraForDevice(""), nullptr);
    factory->setActiveCamera(first->currentCamera(), "cam3");
    EXPECT_EQ(factory->activeCameraForDevice("cam3"), first->currentCamera());
}

TEST_F(CameraPanelFactory, TheCameraTableIsTheFactorysOwnAndCanBeReplaced)
{
    auto panel = std::dynamic_pointer_cast<CameraFactoryLivePanel>(factory->cameraViewControllerWithDeviceId("cam1", "commonCamera2"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(factory->cameraTable().size(), 1u);
    EXPECT_EQ(factory->cameraTable().at("cam1").lock(), panel->currentCamera()) << "the table the factory fills";

    auto kept = JarvoSmartCamera::initWithDeviceId("cam2");
    auto dropped = JarvoSmartCamera::initWithDeviceId("cam3");
    // The table takes weak references, so `kept` and `dropped` remain the only owners. Resetting
    // `dropped` therefore ends that camera although its entry is in the table.
    factory->setCameraTable({ { "cam2", kept }, { "cam3", dropped } });
    dropped.reset();
    EXPECT_EQ(factory->activeCameraForDevice("cam1"), nullptr) << "replaced whole";
    EXPECT_EQ(factory->activeCameraForDevice("cam2"), kept);
    EXPECT_EQ(factory->activeCameraForDevice("cam3"), nullptr) << "its camera is gone";
    EXPECT_EQ(factory->currentActiveCameras(), (std::vector<std::shared_ptr<JarvoSmartCamera>> { kept }));
    // The factory goes on filling the table it was given.
    auto fourth = factory->cameraViewControllerWithDeviceId("cam4", "commonCamera2");
    ASSERT_TRUE(fourth);
    // The size counts entries and not living cameras: cam2, the dead cam3 and the new cam4 make
    // three. Use currentActiveCameras() to get the living ones.
    EXPECT_EQ(factory->cameraTable().size(), 3u);
    EXPECT_EQ(factory->activeCameraForDevice("cam4"), fourth->currentCamera());
}

// The strings bundle: "JVCameraPanelSDK.bundle" in the main bundle when the
// app ships one, else the main bundle; the same answer on every thread.
TEST(CameraPanelStrings, TheBundleIsTheAppsCameraPanelBundleElseTheMainOne)
{
    testsupport::TempDir dir;
    auto plain = dir.path() / "plain.app";
    auto shipping = dir.path() / "shipping.app";
    std::filesystem::create_directories(plain);
    testsupport::writeFile(shipping / "JVCameraPanelSDK.bundle" / "en.lproj" / "Localizable.strings",
        "\"camera_panel_probe\" = \"From the camera panel bundle\";\n");
    // Puts the main bundle back even when an ASSERT leaves the test early. It is declared after
    // `dir`, so it runs before the temporary folder is deleted.
    struct Restore {
        ~Restore() { NSBundle::setMainBundle(nullptr); }
    } restore;
    // The plain app has no strings for the probe, so the key itself comes back; the shipping app's
    // bundle gives its translation. The probe thus tells which bundle answered, besides the path.
    struct Case {
        std::filesystem::path main;
        std::filesystem::path strings;
        const char* probe;
    } cases[] = {
        { plain, plain, "camera_panel_probe" },
        { shipping, shipping / "JVCameraPanelSDK.bundle", "From the camera panel bundle" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main.filename().string());
        auto main = NSBundle::bundleWithPath(c.main.string());
        ASSERT_TRUE(main);
        // The main bundle changes between rounds, so an answer remembered from the first must not
        // be given in the second.
        NSBundle::setMainBundle(main);
        // Made at full size before any thread starts: each thread writes to its own element, and
        // the vector never grows under them.
        std::vector<std::shared_ptr<NSBundle>> answers(4);
        std::vector<std::thread> threads;
        for (auto& answer : answers)
            threads.emplace_back([&answer] { answer = JVCameraPanelSDK::bundleForStrings(); });
        for (auto& t : threads)
            t.join();
        auto bundle = JVCameraPanelSDK::bundleForStrings();
        ASSERT_TRUE(bundle);
        EXPECT_EQ(std::filesystem::path(bundle->bundlePath()), c.strings);
        // Pointers are compared here, so four equal bundles built separately would fail; every
        // thread must get the same object.
        for (const auto& answer : answers)
            EXPECT_EQ(answer, bundle) << "one bundle, worked out once";
        EXPECT_EQ(bundle->localizedStringForKey("camera_panel_probe", "", ""), c.probe);
    }
}
