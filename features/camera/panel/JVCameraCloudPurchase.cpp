/*
 * Two ways into the cloud shop share the panel SDK's delegate. One logs and passes on the camera's
 * own model; the other lets jv_camera_cloudPurchaseModel choose the buyer and logs nothing.
 * Without a delegate or a model, neither opens anything.
 */
#include "features/camera/panel/JVCameraCloudPurchase.h"

#include "features/camera/panel/JVCameraPanelSDK.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::shared_ptr<JarvoSmartDeviceModel> jv_camera_cloudPurchaseModel(const std::shared_ptr<JarvoSmartDeviceModel>& model)
{
    // A null model comes back as null, so callers need just one check on the result.
    if (!model || model->parentId().empty())
        return model;
    auto parent = JarvoSmartDevice::deviceWithDeviceId(model->parentId());
    auto station = parent ? parent->deviceModel() : nullptr;
    // A parent that can't be found ends like one of another category: null, and no purchase.
    if (station && (station->category() == "nvr" || station->category() == "dvr"))
        return station;
    return nullptr;
}

void jv_camera_logCloudPurchase()
{
    std::string when = jv_stringWithFormat(NSDate::now(), "");
    JarvoSmartCameraService::sharedService().putLogWithEvent("ipc_buy_now",
        Value::dict({ { "ipc_cloud_buy", "goto cloudstorage mall: " + when } }));
}

void jv_camera_gotoCloudPurchase(const std::shared_ptr<JarvoSmartDevice>& device)
{
    // Logged before the checks below, so the attempt is recorded even when no shop opens.
    jv_camera_logCloudPurchase();
    // The live page buys for the camera it shows, whatever its parent: the
    // shop itself knows which plan covers a channel.
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto model = device ? device->deviceModel() : nullptr;
    if (delegate && model)
        delegate->deviceGotoCloudServicePanel(model);
}

void jv_camera_openCloudPurchase(const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
    auto buyer = jv_camera_cloudPurchaseModel(device ? device->deviceModel() : nullptr);
    if (delegate && buyer)
        delegate->deviceGotoCloudServicePanel(buyer);
}
