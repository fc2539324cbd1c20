#pragma once
// The way to the cloud-storage shop from a camera page: the purchase is
// logged ("ipc_buy_now"), then the panel's delegate opens the shop.
// jv_camera_gotoCloudPurchase (the live page) opens it for the camera
// itself, whatever its parent. jv_camera_openCloudPurchase (the cloud
// page) opens it for the device that buys: a channel of an "nvr" or "dvr"
// station buys with its station; a device under any other parent buys
// nothing there; any other device buys for itself.
//
//   jv_camera_gotoCloudPurchase(page.smartDevice());
//
// Thread-safety: main thread only.

#include <memory>

class JarvoSmartDevice;
class JarvoSmartDeviceModel;

// The model the purchase is made with, or null when none may be.
std::shared_ptr<JarvoSmartDeviceModel> jv_camera_cloudPurchaseModel(const std::shared_ptr<JarvoSmartDeviceModel>& model);
void jv_camera_logCloudPurchase();
void jv_camera_gotoCloudPurchase(const std::shared_ptr<JarvoSmartDevice>& device);
// The shop alone with the station rule, for a page that logs the purchase itself.
void jv_camera_openCloudPurchase(const std::shared_ptr<JarvoSmartDevice>& device);
