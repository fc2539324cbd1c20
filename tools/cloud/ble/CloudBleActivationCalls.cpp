#include "tools/cloud/ble/CloudBleActivationCalls.h"

#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kActivationFactory = "ble-factory";

std::string activationMd5(const std::string& text) { return jvsdk_md5String(Bytes(text.begin(), text.end())); }

std::string activationFamily(const Value& record)
{
    return record["family"].isString() ? record["family"].stringValue() : std::string("base");
}

// The record of the uuid, only when the product matches (nothing is told
// of a uuid under another product).
std::optional<Value> activationRecord(CloudCallContext& call, const std::string& uuid, const std::string& productKey)
{
    if (uuid.empty())
        return std::nullopt;
    auto record = call.cloud.store().document(kActivationFactory, uuid);
    if (!record || (!productKey.empty() && (*record)["productId"].stringValue() != productKey))
        return std::nullopt;
    return record;
}

std::optional<Value> activationRecordOfDevice(CloudCallContext& call, const std::string& devId)
{
    for (auto& [uuid, record] : call.cloud.store().documents(kActivationFactory))
        if (!devId.empty() && record["devId"].stringValue() == devId)
            return record;
    return std::nullopt;
}

bool activationIsRetired(const Value& record, const std::string& devId)
{
    for (const Value& id : record["retiredIds"].arrayValue())
        if (id.stringValue() == devId)
            return true;
    return false;
}

// The device of the record when it sits in a home the caller does not
// manage: another account's.
bool activationHeldByOther(CloudCallContext& call, CloudHomeStore& homes, const Value& record)
{
    auto device = call.cloud.store().device(record["devId"].stringValue());
    if (!device)
        return false;
    return homes.roleOf(device->homeId, cloudUidOf(call)) < CloudHomeStore::Role::Admin;
}

CloudReply activationAlreadyBound(CloudHomeStore& homes, const Value& record)
{
    auto product = homes.product(record["productId"].stringValue()).value_or(Value::dict());
    // The other account's device id and name stay its own.
    return CloudReply::ok(Value::dict({ { "errorCode", "DEVICE_ALREADY_BIND" }, { "name", product["name"] },
        { "iconUrl", product["iconUrl"] }, { "devId", "" } }));
}

std::string activationNewId()
{
    return "ble-" + hexEncode(CloudCrypto::randomBytes(8));
}

} // namespace

std::string CloudBleActivationCalls::authKeyOf(const Value& record)
{
    std::string given = record["authKey"].stringValue();
    if (given.size() == 64 && hexDecode(given))
        return given;
    std::string seed = record["uuid"].stringValue() + ":" + record["factoryKey"].stringValue();
    return activationMd5("auth:" + seed) + activationMd5("auth2:" + seed);
}

std::string CloudBleActivationCalls::pvOf(const Value& record)
{
    return record["pv"].isString() && !record["pv"].stringValue().empty() ? record["pv"].stringValue() : "3.2";
}

std::string CloudBleActivationCalls::secureKey1(const Value& record)
{
    std::string auth = authKeyOf(record);
    bool registers = std::strtod(pvOf(record).c_str(), nullptr) >= 3.3 - 1e-9;
    return jvsdk_md5String(hexDecode(registers ? auth.substr(0, 32) : auth).value_or(Bytes {}));
}

std::string CloudBleActivationCalls::expectedRegistrationKey(const Value& record, const std::string& registerVersion)
{
    std::string auth = authKeyOf(record);
    std::string family = activationFamily(record);
    if (family.starts_with("secure")) {
        if (registerVersion == "2.0")
            return auth.substr(0, 32);
        return secureKey1(record).substr(8, 16);
    }
    if (family.starts_with("plus"))
        return auth.substr(0, 32);
    // Base: the MD5 of the 32 digits the device shows as its key.
    return activationMd5(auth.substr(0, 32)).substr(8, 16);
}

bool CloudBleActivationCalls::retireDeviceId(LocalCloud& cloud, const std::string& uuid)
{
    auto record = cloud.store().document(kActivationFactory, uuid);
    if (!record || (*record)["devId"].stringValue().empty())
        return false;
    Value retired = (*record)["retiredIds"].isArray() ? (*record)["retiredIds"] : Value::array();
    retired.append((*record)["devId"]);
    record->set("retiredIds", retired);
    record->set("devId", "");
    return bool(cloud.store().putDocument(kActivationFactory, uuid, *record));
}

void CloudBleActivationCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.auth.key.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto record = activationRecord(call, call.params["uuid"].stringValue(), "");
        if (!record)
            return CloudReply::error("NOT_EXISTS", "no such device");
        if (activationHeldByOther(call, homes, *record))
            return activationAlreadyBound(homes, *record);
        std::string family = activationFamily(*record);
        if (family.starts_with("secure"))
            return CloudReply::ok(Value::dict({ { "encryptedAuthKey", secureKey1(*record) },
                { "random", hexEncode(CloudCrypto::randomBytes(16)) } }));
        return CloudReply::ok(Value::dict({ { "encryptedAuthKey", authKeyOf(*record).substr(0, 32) },
            { "random", hexEncode(CloudCrypto::randomBytes(6)) } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.register", { "1.0", "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string uuid = call.params["uuid"].stringValue();
        std::string key = call.params["encryptedAuthKey"].stringValue();
        auto record = activationRecord(call, uuid, call.params["productKey"].stringValue());
        if (!record)
            return CloudReply::error("NOT_EXISTS", "no such device");
        if (key.empty() || !CloudCrypto::equalConstantTime(key, expectedRegistrationKey(*record, call.version)))
            return CloudReply::error("PERMISSION_DENIED", "the device's key does not check");
        if (activationHeldByOther(call, homes, *record))
            return activationAlreadyBound(homes, *record);
        // A device keeps the id it was first registered under.
        std::string devId = (*record)["devId"].stringValue();
        if (devId.empty()) {
            devId = activationNewId();
            record->set("devId", devId);
            if (auto status = call.cloud.store().putDocument(kActivationFactory, uuid, *record); !status)
                return cloudStoreFailed(status.error());
        }
        return CloudReply::ok(Value::dict({ { "devId", devId } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.active", { "2.0", "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        std::int64_t homeId = std::strtoll(call.common["gid"].stringValue().c_str(), nullptr, 10);
        if (homeId <= 0 || homes.roleOf(homeId, cloudUidOf(call)) < CloudHomeStore::Role::Admin)
            return CloudReply::error("PERMISSION_DENIED", "a device joins only a home its owner or an admin adds it to");
        std::optional<Value> record = activationRecordOfDevice(call, devId);
        if (!record) {
            for (auto& [uuid, r] : call.cloud.store().documents(kActivationFactory))
                if (activationIsRetired(r, devId))
                    return CloudReply::error("DEVICE_HAS_RESET_FACTORY", "the device was reset to factory settings");
            return CloudReply::error("NOT_EXISTS", "no such device");
        }
        if ((*record)["productId"].stringValue() != call.params["productKey"].stringValue())
            return CloudReply::error("NOT_EXISTS", "no such device");
        std::string registerVersion = call.version == "3.0" ? "2.0" : "1.0";
        std::string key = call.params["encryptedAuthKey"].stringValue();
        if (key.empty() || !CloudCrypto::equalConstantTime(key, expectedRegistrationKey(*record, registerVersion)))
            return CloudReply::error("PERMISSION_DENIED", "the device's key does not check");
        if (activationHeldByOther(call, homes, *record))
            return activationAlreadyBound(homes, *record);
        auto product = homes.product((*record)["productId"].stringValue()).value_or(Value::dict());
        CloudDevice device = call.cloud.store().device(devId).value_or(CloudDevice {});
        bool fresh = device.devId.empty();
        device.devId = devId;
        device.homeId = homeId;
        if (fresh || device.name.empty())
            device.name = product["name"].stringValue().empty() ? std::string("Bluetooth device") : product["name"].stringValue();
        device.productId = (*record)["productId"].stringValue();
        // The pairing password is the start of the local key, which the
        // device knows as its factory key.
        device.localKey = (*record)["factoryKey"].stringValue();
        device.online = false;
        if (auto status = call.cloud.store().putDevice(device); !status)
            return cloudStoreFailed(status.error());
        Value extras = homes.deviceExtras(devId);
        if (!extras.isDictionary())
            extras = Value::dict();
        extras.set("uuid", (*record)["uuid"]);
        // Bit 10: Bluetooth LE; a BLE+Wi-Fi device also reaches the cloud itself.
        std::int64_t capability = 1 << 10;
        if (activationFamily(*record).ends_with("-wifi"))
            capability |= 1;
        extras.set("capability", capability);
        extras.set("softVer", call.params["sv"]);
        extras.set("protocolVer", call.params["pv"]);
        extras.set("activeTime", std::int64_t(call.now));
        if (auto status = homes.putDeviceExtras(devId, extras); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(Value::dict({ { "devId", devId }, { "localKey", device.localKey }, { "name", device.name },
            { "iconUrl", product["iconUrl"] } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.activation.config.get", { "1.0" },
        [](CloudCallContext& call, CloudHomeStore& homes) {
            auto record = activationRecord(call, call.params["uuid"].stringValue(), call.params["productKey"].stringValue());
            if (!record)
                return CloudReply::error("NOT_EXISTS", "no such device");
            auto product = homes.product((*record)["productId"].stringValue()).value_or(Value::dict());
            return CloudReply::ok(Value::dict({ { "devName", product["name"] } }));
        });
}
