#include "tools/cloud/CloudRobotCalls.h"

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kRateKind = CloudRobotCalls::kVoiceRateKind;

// The device when the caller is a member of its home who sees it.
std::optional<CloudDevice> robotOfMember(CloudCallContext& call, const std::string& devId)
{
    if (!call.session || devId.empty())
        return std::nullopt;
    return CloudHomeStore(call.cloud.store()).memberDevice(devId, call.session->uid);
}

CloudReply notMember() { return CloudReply::error("PERMISSION_DENIED", "the device is not in one of the account's homes"); }

// The home's members share the robot's files: only its managers delete them.
bool deletesFiles(CloudCallContext& call, const CloudDevice& device)
{
    return CloudHomeStore(call.cloud.store()).managesHistoryOf(device, call.session->uid);
}

CloudReply notManager() { return CloudReply::error("PERMISSION_DENIED", "only the home's owner and admins delete its files"); }

// The voice packs offered for every robot of the demo products; the robot
// loads a pack from its store, on the cloud's port.
Value voicePacks(const std::string& productId, std::uint16_t port)
{
    std::string store = "https://" + CloudRobotStore::host() + ":" + std::to_string(port) + "/voice/";
    auto pack = [&](const char* id, const char* name, const char* desc) {
        return Value::dict({ { "id", id }, { "productId", productId }, { "name", name }, { "desc", desc },
            { "auditionUrl", std::string("https://api.kalvor.test/voice/") + id + ".wav" },
            { "officialUrl", store + id + ".pack" },
            { "imgUrl", std::string("https://api.kalvor.test/voice/") + id + ".png" },
            { "region", Value::array({ "EU", "US" }) } });
    };
    return Value::array({ pack("voice-calm", "Calm voice", "A soft voice for quiet homes"),
        pack("voice-bright", "Bright voice", "A clear voice that carries through the house") });
}

// The order a robot loads a pack by: where, how long, and the check its
// bytes must pass before the robot takes them.
Value voiceOrder(const std::string& id, const std::string& url)
{
    std::string pack = CloudRobotStore::voicePack(id);
    Bytes bytes(pack.begin(), pack.end());
    return Value::dict({ { "id", id }, { "type", "voice" }, { "url", url }, { "size", std::int64_t(pack.size()) },
        { "sha256", hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, bytes)) } });
}

void registerRobotApi(LocalCloud& cloud, const char* name,
    std::function<CloudReply(CloudCallContext&, const CloudDevice&)> handler, const char* devIdKey = "devId")
{
    std::string key = devIdKey;
    cloud.registerApi(name, CloudApiEntry { {}, true, [handler, key](CloudCallContext& call) {
        auto device = robotOfMember(call, call.params[key].stringValue());
        if (!device)
            return notMember();
        return handler(call, *device);
    } });
}

} // namespace

void CloudRobotCalls::registerInto(LocalCloud& cloud)
{
    registerRobotApi(cloud, "jarvo.m.dev.storage.config.get", [](CloudCallContext& call, const CloudDevice& device) {
        if (call.params["type"].stringValue() != "Common")
            return CloudReply::error("PARAM_ERROR", "the storage type is \"Common\"");
        auto& store = call.cloud.robotStore();
        return CloudReply::ok(store.issueCredentials(device.devId, call.session->uid, store.providerOf(device.devId),
            call.cloud.port(), call.now));
    });
    registerRobotApi(cloud, "jarvo.m.dev.common.file.list", [](CloudCallContext& call, const CloudDevice& device) {
        const Value& p = call.params;
        std::string fileType = p["fileType"].stringValue();
        if (fileType.empty())
            return CloudReply::error("PARAM_ERROR", "a file type is needed");
        std::int64_t limit = p["limit"].intValue(), offset = p["offset"].intValue();
        std::int64_t start = p["startTime"].intValue(), end = p["endTime"].intValue();
        if (limit <= 0 || limit > 100 || offset < 0)
            return CloudReply::error("PARAM_ERROR", "limit is 1 to 100, offset 0 or more");
        Value datas = Value::array({});
        std::int64_t total = 0;
        for (auto& file : call.cloud.robotStore().files(device.devId, fileType)) {
            std::int64_t time = file["time"].intValue();
            if ((start > 0 && time < start) || (end > 0 && time > end))
                continue;
            if (total >= offset && total < offset + limit) {
                file.remove("devId");
                file.remove("fileType");
                datas.append(file);
            }
            ++total;
        }
        return CloudReply::ok(Value::dict({ { "datas", datas }, { "totalCount", total } }));
    });
    registerRobotApi(cloud, "jarvo.m.common.file.delete", [](CloudCallContext& call, const CloudDevice& device) {
        auto ids = Value::fromJSON(call.params["fileIds"].stringValue());
        if (!ids || !ids->isArray() || ids->count() == 0)
            return CloudReply::error("PARAM_ERROR", "fileIds is the JSON text of a list of ids");
        if (!deletesFiles(call, device))
            return notManager();
        for (const auto& id : ids->arrayValue())
            call.cloud.robotStore().removeFile(device.devId, id.stringValue());
        return CloudReply::ok(true);
    });
    registerRobotApi(cloud, "jarvo.m.common.file.all.delete", [](CloudCallContext& call, const CloudDevice& device) {
        std::string fileType = call.params["fileType"].stringValue();
        if (fileType.empty())
            return CloudReply::error("PARAM_ERROR", "a file type is needed");
        if (!deletesFiles(call, device))
            return notManager();
        call.cloud.robotStore().removeFiles(device.devId, fileType);
        return CloudReply::ok(true);
    });
    registerRobotApi(
        cloud, "jarvo.m.product.voice.list",
        [](CloudCallContext& call, const CloudDevice& device) {
            return CloudReply::ok(voicePacks(device.productId, call.cloud.port()));
        },
        "deviceId");
    registerRobotApi(
        cloud, "jarvo.m.product.voice.download",
        [](CloudCallContext& call, const CloudDevice& device) {
            std::string fileId = call.params["id"].stringValue();
            Value chosen;
            Value packs = voicePacks(device.productId, call.cloud.port());
            for (const auto& pack : packs.arrayValue())
                if (pack["id"].stringValue() == fileId)
                    chosen = pack;
            if (chosen.isNil())
                return CloudReply::error("PARAM_ERROR", "no such voice pack");
            (void)call.cloud.store().putDocument(kRateKind, device.devId,
                Value::dict({ { "id", fileId }, { "deviceId", device.devId }, { "status", 1 }, { "rate", 0 } }));
            auto* publisher = call.cloud.publisher();
            if (!publisher
                || !publisher->publishToDevice(device, CloudRobotCalls::kVoiceOrderProtocol,
                    voiceOrder(fileId, chosen["officialUrl"].stringValue()), "2.2"))
                return CloudReply::error("DEVICE_OFFLINE", "the device cannot be reached");
            return CloudReply::ok(true);
        },
        "deviceId");
    registerRobotApi(
        cloud, "jarvo.m.product.voice.rate",
        [](CloudCallContext& call, const CloudDevice& device) {
            auto rate = call.cloud.store().document(kRateKind, device.devId);
            return CloudReply::ok(rate ? *rate
                                       : Value::dict({ { "id", "" }, { "deviceId", device.devId }, { "status", 0 },
                                             { "rate", 0 } }));
        },
        "deviceId");
    if (auto* publisher = cloud.publisher()) {
        CloudStore& store = cloud.store();
        publisher->addDeviceMessageListener([&store](const std::string& devId, std::int64_t protocol, const Value& body) {
            if (protocol != CloudRobotCalls::kVoiceStateProtocol || !body["data"].isDictionary())
                return;
            auto rate = store.document(kRateKind, devId).value_or(Value::dict({ { "deviceId", devId } }));
            std::int64_t status = body["data"]["status"].intValue();
            rate.set("status", status);
            if (body["data"].contains("rate"))
                rate.set("rate", body["data"]["rate"].intValue());
            if (status == 2)
                rate.set("rate", 100);
            (void)store.putDocument(kRateKind, devId, rate);
        });
    }
}
