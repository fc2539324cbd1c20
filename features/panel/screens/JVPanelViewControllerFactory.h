#pragma once
// JVPanelViewControllerFactory: the one place that turns "open the panel of
// this device or group" into a screen on the navigation stack. In one call
// it refuses while a script panel waits to be pushed (1907), checks the
// device (1904), warns about an environment mismatch, chooses the panel
// kind by the device's uiType, hands the screen its properties, has the
// preloader fetch the bundle and language pack, and pushes (script panels
// through the loaded-then-push helper).
//
//   JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(device, nullptr, Value(), Value(),
//       [](const std::optional<NSError>& error) { ... });
//
// Panel kinds, by uiType: "RN" -> the class "JVRCTPanelViewController"
// (category "sp": the camera container's JVRNCameraProtocol, else
// "JVCameraRNPanelViewController"); "H5" -> "JVH5PanelViewController";
// "NA" -> the camera service's panel for the device's panel name
// (JVCameraProtocol; without the service "JVCameraPanelViewController").
// A service that answers no panel means the upgrade alert. The classes are
// found by name, so kinds built elsewhere plug in when linked.
//
// Every call ends in exactly one completion, on the main queue: nil once
// the screen is handed to the navigation stack or the push helper; 1907
// while a panel waits to be pushed (also when the helper is found busy
// after the preparation); 1904 for a missing device; 1501 with the reason
// for the upgrade alert (unknown kind, kind not built in, app too old) and
// for a failed preparation.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "features/panel/bundles/JVPanelPreloader.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVPanelViewControllerFactory {
public:
    using Completion = std::function<void(const std::optional<NSError>& error)>;

    static constexpr int kBusyCode = 1907;
    static constexpr int kDeviceMissingCode = 1904;
    static constexpr int kPanelErrorCode = 1501;

    // The app services the factory uses; tests replace them.
    struct Environment {
        // The current home's id; nullopt when there is none.
        std::function<std::optional<std::int64_t>()> currentHomeId;
        // 0 online, 1 pre-release, 2 daily.
        std::function<std::int64_t()> sdkEnv;
        // Shows a localised text as an error HUD.
        std::function<void(const std::string& text)> showError;
        // A passing word on the top screen, gone by itself.
        std::function<void(const std::string& text)> showWarning;
        std::function<void()> showUpgradeAlert;
        std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>& device, std::int64_t scene,
            bool showProgress, JVPanelPreloader::Completion completion)>
            prepare;
        // Pushes (web and built-in panels) or presents a screen.
        std::function<void(const std::shared_ptr<UIViewController>& screen)> push;
        std::function<void(const std::shared_ptr<UIViewController>& screen)> present;
        // Asks a mesh device (or a mesh group's member) for a fresh status.
        std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>& device,
            const std::shared_ptr<JarvoSmartGroupModel>& group)>
            queryStatus;
        // Panel kind ("RN", "RN.sp" for cameras, "H5", "NA") -> screen class.
        std::map<std::string, std::string> kindClasses;
    };
    static Environment& environment();
    static void resetEnvironment();

    static void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        bool pushUntilLoaded, double waitAtLeastTime, double maxLoadingTime, bool usePresent, Completion completion);
    // pushUntilLoaded, 0, 0.4, no present.
    static void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        Completion completion);
    static void presentPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        Completion completion);

    // The screen class for a device, or "" when its kind has none.
    static std::string screenClassNameForDevice(const JarvoSmartDeviceModel& device);
    // The app needs updating for this device (rnFind NO, or a newer
    // protocol on a device that is not of type 1).
    static bool deviceNeedsNewerApp(const JarvoSmartDeviceModel& device);
    // The gateway id the screen matches reports by.
    static std::string gwIdForDevice(const JarvoSmartDeviceModel& device);
    // Asks a mesh device, or a mesh group's online member, for its state
    // (JVPanelStatusQuery); any other device or group is left alone.
    static void queryDeviceStausIfNeedWithDeviceModel_groupModel(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group);
    // The group's first online member as the home cache knows them, else
    // its first; nullptr for a group without members.
    static std::shared_ptr<JarvoSmartDeviceModel> getOnlineModel(const std::shared_ptr<JarvoSmartGroupModel>& group);
};
