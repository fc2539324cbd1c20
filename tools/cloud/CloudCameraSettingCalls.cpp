/*
 * Answers two calls of a camera's settings pages by reading stored documents at each call. Set-up
 * code fills the product's field through putPanelConfig first; the handlers themselves write
 * nothing.
 */
#include "tools/cloud/CloudCameraSettingCalls.h"

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kCameraPartners = "partnerService";

} // namespace

// Reads the product, sets one field and writes the whole record back, so its other fields stay.
// False means an unknown product or a failed write.
bool CloudCameraSettingCalls::putPanelConfig(CloudStore& store, const std::string& productId, const Value& config)
{
    CloudHomeStore homes(store);
    auto product = homes.product(productId);
    if (!product)
        return false;
    Value record = *product;
    record.set("ipcPanelConfig", config);
    return static_cast<bool>(homes.putProduct(record));
}

void CloudCameraSettingCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.ipc.ui.config.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("\"devId\" names the camera");
        auto device = homes.visibleDevice(devId, cloudUidOf(call));
        if (!device)
            return CloudReply::error("DEVICE_NOT_EXIST", "no such device");
        auto product = homes.product(device->productId);
        Value config = product ? (*product)["ipcPanelConfig"] : Value();
        // A missing product and a value that is not a dictionary both answer null with success,
        // not an error.
        return CloudReply::ok(config.isDictionary() ? config : Value::null());
    });

    registerHomeStoreApi(cloud, "jarvo.m.app.third.party.info", { "1.0" }, [](CloudCallContext& call, CloudHomeStore&) {
        if (call.params["appId"].stringValue().empty())
            return cloudParamError("\"appId\" names the app");
        Value list = Value::array();
        for (const auto& [id, service] : call.cloud.store().documents(kCameraPartners))
            list.append(service);
        return CloudReply::ok(list);
    });
}
