// What the live page tells about the camera beside its picture: the Wi-Fi
// signal, the title from the device's record, the tip over the cellular
// network, and the firmware check as the page loads.

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::string JVCameraViewController::signalText(const std::string& value)
{
    std::int64_t v = Value(value).intValue();
    std::string title = jv_localized("ipc_panel_netstatus_signal");
    if (v <= 0)
        return title + " : " + value + "dBm";
    if (v < 100)
        return title + " : " + value + "%";
    return {};
}

void JVCameraViewController::getSignal()
{
    auto device = smartDevice();
    if (!device)
        return;
    device->setDelegate(sharedFromThis<JVCameraViewController>());
    device->getWifiSignalStrengthWithSuccess(nullptr, nullptr);
}

void JVCameraViewController::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    // No value leaves the last one standing.
    if (m_wifiSignalLabel && !signal.empty()) {
        m_wifiSignalLabel->setText(signalText(signal));
        // The entries make room for the text; the label shows only upright,
        // and a full screen's layout would bring back the controls the user
        // slid away.
        if (isPortrait())
            layoutViews();
    }
}

void JVCameraViewController::deviceInfoUpdate(JarvoSmartDevice& device)
{
    auto model = device.deviceModel();
    if (auto center = jv_topBarCenterItem(*this); center && model)
        center->setNormalTitle(model->name());
}

void JVCameraViewController::upgradeFirmwareCheckAuto()
{
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    if (delegate && model && !presenter()->isShare() && presenter()->isOnline())
        delegate->device_checkOTAManual(model, false);
}
