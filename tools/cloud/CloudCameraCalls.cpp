#include "tools/cloud/CloudCameraCalls.h"

#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// camsim's fisheye lens at its two definitions (640 × 360 and half):
// the circle centred, its radius half the height (docs/protocols.md 63.11).
Value fisheyeLenses()
{
    auto lens = [](int w, int h) {
        return std::to_string(w / 2) + " " + std::to_string(h / 2) + " " + std::to_string(h / 2) + " " + std::to_string(w)
            + " " + std::to_string(h) + " T: 7";
    };
    return Value::array({ Value::dict({ { "clarity", "HD" }, { "param", lens(640, 360) } }),
        Value::dict({ { "clarity", "SD" }, { "param", lens(320, 180) } }) });
}

} // namespace

void CloudCameraCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.ipc.config.get", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("\"devId\" names the camera");
        if (!homes.memberDevice(devId, cloudUidOf(call)))
            return CloudReply::error("DEVICE_NOT_EXIST", "no such camera in the account's homes");
        auto record = call.cloud.store().document(CloudCameraDemo::kCameraRecords, devId);
        if (!record)
            return CloudReply::error("NOT_A_CAMERA", "the device has no camera configuration");
        std::int64_t type = (*record)["p2pType"].intValue();
        Value p2pConfig = Value::dict();
        Value stun = Value::dict({ { "urls", "stun:127.0.0.1:3478" } });
        if (type == 2) {
            auto server = call.cloud.store().document(CloudCameraDemo::kRendezvous, "server");
            if (server) {
                p2pConfig.set("initStr", (*server)["host"].stringValue() + "," + (*server)["port"].stringValue());
                p2pConfig.set("p2pKey", (*server)["key"]);
            }
        } else if (type == 3) {
            std::string host = "127.0.0.1";
            p2pConfig.set("ices", Value::array({ stun,
                Value::dict({ { "urls", Value::array({ "udp:" + host + ":" + (*record)["udpPort"].stringValue(),
                                            "tcp:" + host + ":" + (*record)["tcpPort"].stringValue() }) } }) }));
        } else if (type == 4) {
            // No direct candidates: the offer and answer travel over MQTT (302).
            p2pConfig.set("ices", Value::array({ stun }));
        }
        Value result = Value::dict({ { "id", devId }, { "p2pId", (*record)["p2pId"] },
            { "password", (*record)["password"] }, { "p2pSpecifiedType", type }, { "p2pConfig", p2pConfig } });
        std::string kind = (*record)["kind"].stringValue();
        if (kind == "fisheye")
            result.set("panoramicInfo", fisheyeLenses());
        // Every camsim camera has a speaker and a microphone and films in HD and SD;
        // it talks one way: hold to talk.
        result.set("audioAttributes", Value::dict({ { "hardwareCapability", Value::array({ 1, 2 }) },
                                          { "callMode", Value::array({ 1 }) } }));
        result.set("skill", Value::dict({ { "video_num", 2 } }).toJSON());
        return CloudReply::ok(result);
    });
}
