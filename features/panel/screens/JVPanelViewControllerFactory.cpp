#include "features/panel/screens/JVPanelViewControllerFactory.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/JVRNCameraProtocol.h"
#include "features/panel/bundles/JVPanelDeviceFields.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "features/panel/screens/JVPanelStatusQuery.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVCameraProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "platform/foundation/NSFileManager.h"

namespace {

JVPanelViewControllerFactory::Environment defaultFactoryEnvironment()
{
    JVPanelViewControllerFactory::Environment env;
    env.currentHomeId = [] {
        std::int64_t id = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
        return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
    };
    env.sdkEnv = [] { return JarvoSmartSDK::sharedInstance()->env(); };
    env.showError = [](const std::string& text) { JXProgressUtils::showError(text); };
    env.showWarning = [](const std::string& text) {
        auto top = JV_TopViewController();
        JVProgressHUD::showWarningMessage(text, top ? top->view() : nullptr, nullptr);
    };
    // Both buttons only close it: this app has no store page to open.
    env.showUpgradeAlert = [] {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_app_upgrade_tips"), "",
            jv_localized("not_upgrade"), { jv_localized("upgrade_at_once") }, [](const std::shared_ptr<JVAlertView>&, long) {});
    };
    env.queryStatus = [](const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::shared_ptr<JarvoSmartGroupModel>& group) {
        JVPanelViewControllerFactory::queryDeviceStausIfNeedWithDeviceModel_groupModel(device, group);
    };
    env.prepare = [](const std::shared_ptr<JarvoSmartDeviceModel>& device, std::int64_t scene, bool showProgress,
                      JVPanelPreloader::Completion completion) {
        JVPanelPreloader::sharedInstance()->preparePanelForDevice(device, scene, showProgress, std::move(completion));
    };
    env.push = [](const std::shared_ptr<UIViewController>& screen) {
        auto top = JV_TopViewController();
        if (!top)
            return;
        auto nav = top->navigationController();
        if (!nav)
            nav = std::dynamic_pointer_cast<UINavigationController>(top);
        if (nav)
            nav->pushViewController(screen, true);
    };
    env.present = [](const std::shared_ptr<UIViewController>& screen) {
        auto top = JV_TopViewController();
        if (!top)
            return;
        // The app's own navigation, so the panel keeps its bar and its way
        // back; it takes the whole screen, as a pushed panel does.
        auto wrapper = std::make_shared<JVNavigationController>();
        screen->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        wrapper->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        wrapper->pushViewController(screen, false);
        if (auto nav = top->navigationController())
            nav->presentViewController(wrapper, true);
        else
            top->presentViewController(wrapper, true);
    };
    env.kindClasses = { { "RN", "JVRCTPanelViewController" }, { "RN.sp", "JVCameraRNPanelViewController" },
        { "H5", "JVH5PanelViewController" }, { "NA", "JVCameraPanelViewController" } };
    return env;
}

// A camera's panel comes from the camera modules: a native one by its
// panel name from the camera service, a script one from the camera
// container; its null means it has no such panel. Nullopt when the device
// is no camera of theirs or the module is not there.
std::optional<std::shared_ptr<UIViewController>> cameraScreenForDevice(const JarvoSmartDeviceModel& device)
{
    const std::string kind = JVPanelDeviceFields::uiType(device);
    if (kind == "NA")
        if (auto cameras = JVPanelMediator::serviceOfProtocol<JVCameraProtocol>())
            return cameras->viewControllerWithDeviceId(device.devId(), device.uiName());
    if (kind == "RN" && JVPanelDeviceFields::category(device) == "sp")
        if (auto cameras = JVPanelMediator::serviceOfProtocol<JVRNCameraProtocol>())
            return cameras->cameraRNPanelViewControllerWithDeviceId(device.devId());
    return std::nullopt;
}

NSError panelError(int code, const std::string& key)
{
    return jvsdk_errorWithErrorCode(code, jv_localized(key));
}

void finish(const JVPanelViewControllerFactory::Completion& completion, std::optional<NSError> error)
{
    if (completion)
        completion(error);
}

} // namespace

JVPanelViewControllerFactory::Environment& JVPanelViewControllerFactory::environment()
{
    static Environment env = defaultFactoryEnvironment();
    return env;
}

void JVPanelViewControllerFactory::resetEnvironment()
{
    environment() = defaultFactoryEnvironment();
}

std::string JVPanelViewControllerFactory::screenClassNameForDevice(const JarvoSmartDeviceModel& device)
{
    std::string kind = JVPanelDeviceFields::uiType(device);
    if (kind == "RN" && JVPanelDeviceFields::category(device) == "sp")
        kind = "RN.sp";
    const auto& classes = environment().kindClasses;
    auto found = classes.find(kind);
    return found == classes.end() ? std::string() : found->second;
}

bool JVPanelViewControllerFactory::deviceNeedsNewerApp(const JarvoSmartDeviceModel& device)
{
    if (!JVPanelDeviceFields::rnFind(device))
        return true;
    return (JVPanelDeviceFields::lpv(device) > 3.4 || device.pv() > 2.2) && device.deviceType() != 1;
}

std::string JVPanelViewControllerFactory::gwIdForDevice(const JarvoSmartDeviceModel& device)
{
    if ((device.capabilityIsSupport(12) || device.capabilityIsSupport(13)) && !device.parentId().empty())
        return device.parentId();
    return device.devId();
}

void JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
    Completion completion)
{
    gotoPanelViewControllerWithDevice(device, group, initialProps, contextProps, true, 0, 0.4, false, std::move(completion));
}

void JVPanelViewControllerFactory::presentPanelViewControllerWithDevice(
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::shared_ptr<JarvoSmartGroupModel>& group,
    const Value& initialProps, const Value& contextProps, Completion completion)
{
    gotoPanelViewControllerWithDevice(device, group, initialProps, contextProps, true, 0, 0.4, true, std::move(completion));
}

void JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(
    const std::shared_ptr<JarvoSmartDeviceModel>& callerDevice, const std::shared_ptr<JarvoSmartGroupModel>& group,
    const Value& initialProps, const Value& contextProps, bool pushUntilLoaded, double waitAtLeastTime, double maxLoadingTime, bool usePresent, Completion completion)
{
    auto& env = environment();
    const std::int64_t scene = initialProps["scene"].isNil() ? 0 : initialProps["scene"].intValue();

    if (JVRNPanelVCPushHelper::instance()->isBusy())
        return finish(completion, jvsdk_errorWithErrorCode(kBusyCode, "PanelVC is busy"));

    // Wi-Fi and Zigbee group panels speak for the group. The caller's record
    // may be the home cache's own, shared by every screen: the panel gets a
    // copy that carries the group's id.
    std::shared_ptr<JarvoSmartDeviceModel> device = callerDevice;
    if (group && device && group->type() != 1 && group->type() != 3) {
        device = device->copy();
        device->setDevId(group->groupId());
    }

    if (scene != 0) {
        auto homeId = env.currentHomeId();
        if (!device || !homeId || device->homeId() != *homeId) {
            env.showError(jv_localized("device_not_exist"));
            return finish(completion, panelError(kDeviceMissingCode, "device_not_exist"));
        }
    } else if (!device) {
        env.showError(jv_localized("device_syncing"));
        return finish(completion, panelError(kDeviceMissingCode, "device_syncing"));
    }

    if (env.sdkEnv() == 1 && JVPanelDeviceFields::runtimeEnv(*device) != "pre" && device->gwType() != "v")
        env.showError(jv_localized("env_wrong_tip"));

    const std::string className = screenClassNameForDevice(*device);
    auto camera = cameraScreenForDevice(*device);
    std::shared_ptr<UIViewController> screen = camera.value_or(nullptr);
    if (!camera && !className.empty())
        screen = ClassRegistry::shared().createAs<UIViewController>(className);
    if (!screen || deviceNeedsNewerApp(*device)) {
        env.showUpgradeAlert();
        std::string reason = className.empty() ? "no panel kind for uiType \"" + JVPanelDeviceFields::uiType(*device) + "\""
            : !screen                        ? "the panel class " + className + " is not built into this app"
                                             : "the device needs a newer app";
        return finish(completion, jvsdk_errorWithErrorCode(kPanelErrorCode, reason));
    }

    if (env.queryStatus)
        env.queryStatus(device, group);

    if (auto setters = std::dynamic_pointer_cast<JVPanelScreenSetters>(screen)) {
        setters->setGwId(gwIdForDevice(*device));
        setters->setDevId(device->devId());
        setters->setDevice(device);
        setters->setUiId(JVPanelDeviceFields::uiId(*device));
        setters->setUiVersion(JVPanelDeviceFields::uiVersion(*device));
        if (group) {
            setters->setGroupId(group->groupId());
            setters->setGroup(group);
        }
        if (contextProps.isDictionary() && !contextProps.dictionaryValue().empty()) {
            setters->setUserInfo(contextProps);
            setters->setExtraContextProps(contextProps);
        }
        if (initialProps.isDictionary() && !initialProps.dictionaryValue().empty())
            setters->setExtraInitialProps(initialProps);
    }

    const bool script = JVPanelDeviceFields::uiType(*device) == "RN";
    env.prepare(device, scene, true,
        [screen, script, pushUntilLoaded, waitAtLeastTime, maxLoadingTime, usePresent, completion](
            const std::optional<NSError>& error) {
            auto& env = environment();
            if (error) {
                env.showWarning(jv_localized(NSFileManager::isOutOfSpace(*error) ? "jv_load_error_disk_full" : "jv_load_error"));
                return finish(completion, *error);
            }
            if (!script) {
                DispatchQueue::main()->after(0.01, [screen, completion] {
                    environment().push(screen);
                    finish(completion, std::nullopt);
                });
                return;
            }
            if (usePresent) {
                env.present(screen);
                return finish(completion, std::nullopt);
            }
            auto helper = JVRNPanelVCPushHelper::instance();
            // A panel prepared while another waits is dropped by the helper:
            // say so rather than stay silent.
            if (helper->isBusy())
                return finish(completion, jvsdk_errorWithErrorCode(kBusyCode, "PanelVC is busy"));
            JVRNPanelVCPushHelper::pushRNPanelVC(screen, pushUntilLoaded, waitAtLeastTime, maxLoadingTime, nullptr);
            finish(completion, std::nullopt);
        });
}

void JVPanelViewControllerFactory::queryDeviceStausIfNeedWithDeviceModel_groupModel(
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    JVPanelStatusQuery::run(JVPanelStatusQuery::planFromCache(device, group));
}

std::shared_ptr<JarvoSmartDeviceModel> JVPanelViewControllerFactory::getOnlineModel(
    const std::shared_ptr<JarvoSmartGroupModel>& group)
{
    if (!group)
        return nullptr;
    return JVPanelStatusQuery::onlineMember(JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(group->groupIdValue()));
}
