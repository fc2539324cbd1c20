#pragma once
// JVSmartBusinessMaskModuleProtocol: the one-time coach mark that points at
// the home screen's multi-camera entry. The home screen hands it the
// current home's devices and its own view when it shows and after its
// device list changed (not after a pull to refresh); the mark shows once a
// user, when the cloud switched it on and the home has enough cameras.

#include <memory>
#include <vector>

class JarvoSmartDeviceModel;
class UIView;

class JVSmartBusinessMaskModuleProtocol {
public:
    static constexpr const char* kProtocolName = "JVSmartBusinessMaskModuleProtocol";
    // The settings the home screen and the scene tab also read.
    static constexpr const char* kSwitchKey = "JVSmartIsipcSwitch";
    static constexpr const char* kThresholdKey = "JVSmartIsipcThreshold";
    static constexpr const char* kShownUsersKey = "JVSmartIsShowIPCMaskView";

    virtual ~JVSmartBusinessMaskModuleProtocol() = default;
    virtual void showIPCMaskViewWithDevice_onView(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices,
        const std::shared_ptr<UIView>& view) = 0;
    virtual void hideIPCMaskView() = 0;
};
