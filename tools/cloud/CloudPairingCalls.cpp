#include "tools/cloud/CloudPairingCalls.h"
#include "tools/cloud/CloudNumberForms.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudErrorDomain.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;
constexpr const char* kTokenKind = "pairing-token";
constexpr const char* kFactoryKind = "factory-device";
// One document per token: the outcomes of the devices that used it.
constexpr const char* kOutcomeKind = "pairing-outcome";
// Devices activated with a discovery token, waiting for their bind call.
constexpr const char* kHeldKind = "pairing-held";
// The label code of a cellular device -> its uuid.
constexpr const char* kCellularKind = "cellular-code";
constexpr const char* kGuideKind = "pairing-guide";
constexpr const char* kGuideSearchLanguages = "search-languages";

// Two activations racing for one device must not both create it.
std::mutex& pairingActivationLock()
{
    static std::mutex lock;
    return lock;
}

std::string pairingRandomText(std::size_t length)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Bytes random = CloudCrypto::randomBytes(length);
    std::string text;
    for (auto byte : random)
        // 62 letters: the small bias of the modulo is harmless here.
        text.push_back(kAlphabet[byte % 62]);
    return text;
}

bool pairingIsAlnum(const std::string& text)
{
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// When the device joined its home, in its record: the apps list the newest first.
void stampActiveTime(CloudStore& store, const std::string& devId, double now)
{
    CloudHomeStore homes(store);
    Value extras = homes.deviceExtras(devId);
    extras.set("activeTime", CloudNumberForms::integerTime(now));
    (void)homes.putDeviceExtras(devId, extras);
}

CloudReply createToken(CloudCallContext& call, CloudHomeStore& homes)
{
    // A mesh node's token names its home as "gid" and itself in "options";
    // the mesh must be a proprietary mesh of that home.
    const Value& options = call.params["options"];
    bool meshNode = options.isDictionary() && options.contains("meshId");
    std::int64_t homeId = meshNode ? call.common["gid"].intValue() : call.params["homeId"].intValue();
    if (homeId <= 0)
        return cloudParamError(meshNode ? "a mesh node's token needs the mesh's home as \"gid\""
                                        : "a token needs a \"homeId\"");
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (role == Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    if (role < Role::Admin)
        return cloudManagersOnly();
    if (meshNode) {
        auto mesh = call.cloud.store().document("mesh-network", options["meshId"].stringValue());
        if (!mesh || (*mesh)["ownerId"].intValue() != homeId || (*mesh)["kind"].stringValue() != "mesh")
            return CloudReply::error("NOT_EXISTS", "no such mesh in the home");
        for (const char* key : { "nodeId", "uuid", "productKey", "ver" })
            if (options[key].stringValue().empty())
                return cloudParamError(std::string("a mesh node's token needs \"") + key + "\"");
    }
    auto account = call.cloud.store().account(cloudUidOf(call));
    std::string region = account && account->regionCode.size() == 2 ? account->regionCode : "AY";
    std::string uuid = meshNode ? options["uuid"].stringValue() : call.params["uuid"].stringValue();
    std::string token = pairingRandomText(8);
    Value record = Value::dict({ { "token", token }, { "secret", pairingRandomText(4) }, { "region", region },
        { "uid", cloudUidOf(call) }, { "homeId", homeId }, { "expires", call.now + CloudPairingCalls::kTokenLifetime },
        { "productKey", meshNode ? options["productKey"].stringValue() : call.params["productKey"].stringValue() },
        { "uuid", uuid }, { "meshId", meshNode ? options["meshId"].stringValue() : std::string() },
        { "nodeId", meshNode ? options["nodeId"].stringValue() : std::string() },
        { "hold", call.params["bind"].stringValue() == "later" } });
    if (auto status = call.cloud.store().putDocument(kTokenKind, token, record); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(Value::dict({ { "region", region }, { "token", token }, { "secret", record["secret"] },
        { "expireTime", CloudNumberForms::integerTime(CloudPairingCalls::kTokenLifetime) } }));
}

CloudReply listByToken(CloudCallContext& call, CloudHomeStore& homes)
{
    std::string token = call.params["token"].stringValue();
    auto record = call.cloud.store().document(kTokenKind, token);
    // A stranger learns nothing, not even whether the token exists.
    if (token.empty() || !record || (*record)["uid"].stringValue() != cloudUidOf(call))
        return CloudReply::error("PERMISSION_DENIED", "not a token of this account");
    Value outcomes = call.cloud.store().document(kOutcomeKind, token).value_or(Value::dict());
    Value list = Value::array();
    for (const auto& [uuid, outcome] : outcomes.dictionaryValue()) {
        if (outcome["status"].intValue() == 1) {
            auto device = call.cloud.store().device(outcome["devId"].stringValue());
            // Removed since: no longer the token's news.
            if (!device)
                continue;
            Value json = homes.deviceJSON(*device);
            json.set("uuid", uuid);
            json.set("status", 1);
            json.set("activeTime", outcome["activeTime"]);
            if (device->homeId == 0)
                json.set("held", true);
            list.append(json);
        } else {
            list.append(Value::dict({ { "uuid", uuid }, { "devId", outcome["devId"] }, { "status", 2 },
                { "errorCode", outcome["errorCode"] }, { "errorMsg", outcome["errorMsg"] } }));
        }
    }
    return CloudReply::ok(list);
}

CloudHttpReply activationAnswer(bool success, const Value& resultOrError)
{
    Value body = Value::dict({ { "success", success } });
    if (success) {
        body.set("result", resultOrError);
    } else {
        body.set("errorCode", resultOrError["errorCode"]);
        body.set("errorMsg", resultOrError["errorMsg"]);
    }
    return CloudHttpReply::json(body.toJSON(), success ? 200 : 403);
}

CloudHttpReply activationRefused(const std::string& code, const std::string& message)
{
    return activationAnswer(false, Value::dict({ { "errorCode", code }, { "errorMsg", message } }));
}

// What an activated device is told: its id, key, home and broker login.
Value deviceLoginResult(LocalCloud& cloud, const CloudDevice& device)
{
    Value result = Value::dict({ { "devId", device.devId }, { "localKey", device.localKey }, { "homeId", device.homeId } });
    if (auto* broker = cloud.brokerAccess()) {
        auto [user, password] = broker->deviceLogin(device.devId);
        (void)broker->refresh();
        result.set("mqttUser", user);
        result.set("mqttPassword", password);
        result.set("mqttHost", broker->options().hostName);
        result.set("mqttPort", static_cast<std::int64_t>(broker->options().port));
    }
    return result;
}

Status recordOutcome(CloudStore& store, const std::string& token, const std::string& uuid, const Value& outcome)
{
    Value outcomes = store.document(kOutcomeKind, token).value_or(Value::dict());
    outcomes.set(uuid, outcome);
    return store.putDocument(kOutcomeKind, token, outcomes);
}

} // namespace

std::string CloudPairingCalls::deviceIdFor(const std::string& uuid)
{
    return "jv" + uuid;
}

Result<std::string> CloudPairingCalls::manufacture(LocalCloud& cloud, const std::string& uuid, const std::string& productId)
{
    if (uuid.empty() || uuid.size() > 32 || !pairingIsAlnum(uuid))
        return makeError(kLocalCloudErrorDomain, 40, "a uuid is 1 to 32 letters and digits");
    if (auto existing = cloud.store().document(kFactoryKind, uuid))
        return (*existing)["factoryKey"].stringValue();
    std::string key = hexEncode(CloudCrypto::randomBytes(32));
    JV_TRY_STATUS(cloud.store().putDocument(kFactoryKind, uuid,
        Value::dict({ { "uuid", uuid }, { "productId", productId }, { "factoryKey", key } })));
    return key;
}

CloudHttpReply CloudPairingCalls::handleDevicePost(LocalCloud& cloud, const CloudHttpRequest& request)
{
    if (request.path == kActivatePath)
        return activate(cloud, request);
    if (request.path == kActivateSubPath)
        return activateSubDevice(cloud, request);
    if (request.path == kAttachPath)
        return attachCellular(cloud, request);
    return CloudHttpReply::text(404, "not found");
}

CloudHttpReply CloudPairingCalls::activateSubDevice(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto parsed = Value::fromJSON(request.body);
    if (!parsed || !parsed->isDictionary())
        return activationRefused("PARAM_ERROR", "the body is a JSON object");
    const Value& body = *parsed;
    std::string gwId = body["gwId"].stringValue();
    std::string uuid = body["uuid"].stringValue();
    std::string cid = body["cid"].stringValue();
    std::int64_t t = body["t"].intValue();
    CloudStore& store = cloud.store();
    auto gateway = gwId.empty() ? std::nullopt : store.device(gwId);
    if (!gateway || gateway->homeId <= 0 || gateway->localKey.empty())
        return activationRefused("DEVICE_NOT_EXISTS", "no such gateway in a home");
    std::string signedText = "cid=" + cid + "&gwId=" + gwId + "&t=" + std::to_string(t) + "&uuid=" + uuid;
    std::string expected = hexEncode(CloudCrypto::hmac(bytesFromString(gateway->localKey), bytesFromString(signedText)));
    if (!CloudCrypto::equalConstantTime(expected, body["sign"].stringValue()))
        return activationRefused("SIGN_VALIDATE_FAILED", "the signature does not check");
    if (t <= 0 || std::fabs(cloud.now() - static_cast<double>(t)) > kActivateTimeTolerance)
        return activationRefused("TIME_VALIDATE_FAILED", "the gateway's time is off");
    if (cid.empty() || cid.size() > 16 || !pairingIsAlnum(cid))
        return activationRefused("PARAM_ERROR", "a node id is 1 to 16 letters and digits");
    auto factory = uuid.empty() ? std::nullopt : store.document(kFactoryKind, uuid);
    if (!factory)
        return activationRefused("DEVICE_NOT_MANUFACTURED", "no such device was made");

    std::string devId = deviceIdFor(uuid);
    CloudHomeStore homes(store);
    std::lock_guard guard(pairingActivationLock());
    auto existing = store.device(devId);
    if (existing && (existing->homeId != gateway->homeId || homes.deviceExtras(devId)["parentId"].stringValue() != gwId))
        return activationRefused("DEVICE_ALREADY_BIND", "the device belongs to another home or gateway");
    // The gateway's messages name a node by its id alone: two live nodes
    // under one id would each get the other's.
    for (const auto& node : store.devices(gateway->homeId)) {
        if (node.devId == devId)
            continue;
        Value extras = homes.deviceExtras(node.devId);
        if (extras["parentId"].stringValue() == gwId && extras["nodeId"].stringValue() == cid)
            return activationRefused("NODE_ID_TAKEN", "another sub-device of the gateway has this node id");
    }
    if (!existing) {
        std::string productId = (*factory)["productId"].stringValue();
        auto product = homes.product(productId);
        CloudDevice device;
        device.devId = devId;
        device.homeId = gateway->homeId;
        device.productId = productId;
        device.name = product && (*product)["name"].isString() ? (*product)["name"].stringValue() : "New device";
        // A node speaks through its gateway, under the gateway's key.
        device.localKey = gateway->localKey;
        device.online = gateway->online;
        if (auto status = store.putDevice(device); !status)
            return activationRefused("JARVO_COMMON_ERROR", status.error().message());
        if (auto status = homes.putDeviceExtras(devId, Value::dict({ { "parentId", gwId }, { "nodeId", cid } })); !status)
            return activationRefused("JARVO_COMMON_ERROR", status.error().message());
    }
    return activationAnswer(true, Value::dict({ { "devId", devId }, { "cid", cid } }));
}

CloudHttpReply CloudPairingCalls::activate(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto parsed = Value::fromJSON(request.body);
    if (!parsed || !parsed->isDictionary())
        return activationRefused("PARAM_ERROR", "the body is a JSON object");
    const Value& body = *parsed;
    std::string uuid = body["uuid"].stringValue();
    std::string token = body["token"].stringValue();
    std::string secret = body["secret"].stringValue();
    std::int64_t t = body["t"].intValue();
    CloudStore& store = cloud.store();

    auto factory = uuid.empty() ? std::nullopt : store.document(kFactoryKind, uuid);
    if (!factory)
        return activationRefused("DEVICE_NOT_MANUFACTURED", "no such device was made");
    auto key = hexDecode((*factory)["factoryKey"].stringValue());
    std::string signed_ = "secret=" + secret + "&t=" + std::to_string(t) + "&token=" + token + "&uuid=" + uuid;
    std::string expected = hexEncode(CloudCrypto::hmac(key.value_or(Bytes {}), bytesFromString(signed_)));
    if (!CloudCrypto::equalConstantTime(expected, body["sign"].stringValue()))
        return activationRefused("SIGN_VALIDATE_FAILED", "the signature does not check");
    double now = cloud.now();
    if (t <= 0 || std::fabs(now - static_cast<double>(t)) > kActivateTimeTolerance)
        return activationRefused("TIME_VALIDATE_FAILED", "the device's time is off");

    auto record = token.empty() ? std::nullopt : store.document(kTokenKind, token);
    if (!record || !CloudCrypto::equalConstantTime((*record)["secret"].stringValue(), secret))
        return activationRefused("TOKEN_INVALID", "no such token");
    if (now >= (*record)["expires"].doubleValue())
        return activationRefused("TOKEN_EXPIRED", "the token has expired");
    std::string onlyFor = (*record)["uuid"].stringValue();
    if (!onlyFor.empty() && onlyFor != uuid)
        return activationRefused("TOKEN_NOT_FOR_DEVICE", "the token was made for another device");

    std::int64_t homeId = (*record)["homeId"].intValue();
    std::string devId = deviceIdFor(uuid);
    std::string meshId = (*record)["meshId"].stringValue();
    // A mesh gateway joining Wi-Fi is the node the mesh already has.
    if (!meshId.empty())
        for (const auto& node : store.devices(homeId)) {
            Value extras = CloudHomeStore(store).deviceExtras(node.devId);
            if (extras["meshId"].stringValue() == meshId && extras["uuid"].stringValue() == uuid)
                devId = node.devId;
        }
    std::lock_guard guard(pairingActivationLock());
    // The owner may have lost the home since the token was made.
    if (CloudHomeStore(store).roleOf(homeId, (*record)["uid"].stringValue()) < Role::Admin)
        return activationRefused("PERMISSION_DENIED", "the token's account no longer manages the home");
    auto existing = store.device(devId);
    bool hold = (*record)["hold"].boolValue();
    std::string tokenUid = (*record)["uid"].stringValue();
    // A device still held for the same account may be found again.
    bool heldForSameAccount = existing && existing->homeId == 0
        && store.document(kHeldKind, devId).value_or(Value::dict())["uid"].stringValue() == tokenUid;
    if (existing && existing->homeId != homeId && !heldForSameAccount) {
        (void)recordOutcome(store, token, uuid, Value::dict({ { "status", 2 }, { "devId", devId },
            { "errorCode", "DEVICE_ALREADY_BIND" }, { "errorMsg", "the device belongs to another home" } }));
        return activationRefused("DEVICE_ALREADY_BIND", "the device belongs to another home");
    }
    CloudDevice device;
    if (existing) {
        device = *existing;
    } else {
        std::string productId = (*factory)["productId"].stringValue();
        auto product = CloudHomeStore(store).product(productId);
        device.devId = devId;
        // Found by discovery: in no home until its bind call.
        device.homeId = hold ? 0 : homeId;
        device.productId = productId;
        device.name = product && (*product)["name"].isString() ? (*product)["name"].stringValue() : "New device";
        device.localKey = pairingRandomText(16);
        device.online = false;
        if (auto status = store.putDevice(device); !status)
            return activationRefused("JARVO_COMMON_ERROR", status.error().message());
    }
    if (!meshId.empty()) {
        // On Wi-Fi now: the mesh's gateway, with a Wi-Fi module beside its mesh one.
        CloudHomeStore homes(store);
        Value extras = homes.deviceExtras(devId);
        extras.set("meshGatewayOf", meshId);
        extras.set("capability", (1 << 11) | 1);
        extras.remove("moduleMap");
        if (!extras.contains("meshId")) {
            extras.set("meshId", meshId);
            extras.set("parentId", meshId);
            extras.set("uuid", uuid);
            extras.set("nodeId", (*record)["nodeId"]);
        }
        if (auto status = homes.putDeviceExtras(devId, extras); !status)
            return activationRefused("JARVO_COMMON_ERROR", status.error().message());
    }
    if (device.homeId == 0) {
        if (auto status = store.putDocument(kHeldKind, devId, Value::dict({ { "uid", tokenUid }, { "homeId", homeId } }));
            !status)
            return activationRefused("JARVO_COMMON_ERROR", status.error().message());
    }
    if (auto status = recordOutcome(store, token, uuid,
            Value::dict({ { "status", 1 }, { "devId", devId }, { "activeTime", CloudNumberForms::integerTime(now) } }));
        !status)
        return activationRefused("JARVO_COMMON_ERROR", status.error().message());
    // The home's apps list it now, not at their next load.
    if (device.homeId != 0) {
        stampActiveTime(store, devId, now);
        CloudPublisherChanges::deviceAdded(cloud, device.homeId, devId);
    }

    return activationAnswer(true, deviceLoginResult(cloud, device));
}

CloudHttpReply CloudPairingCalls::attachCellular(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto parsed = Value::fromJSON(request.body);
    if (!parsed || !parsed->isDictionary())
        return activationRefused("PARAM_ERROR", "the body is a JSON object");
    const Value& body = *parsed;
    std::string uuid = body["uuid"].stringValue();
    std::int64_t t = body["t"].intValue();
    CloudStore& store = cloud.store();
    auto factory = uuid.empty() ? std::nullopt : store.document(kFactoryKind, uuid);
    // Only a device made with a label code attaches this way.
    if (!factory || !(*factory)["cellular"].boolValue())
        return activationRefused("DEVICE_NOT_MANUFACTURED", "no such cellular device was made");
    auto key = hexDecode((*factory)["factoryKey"].stringValue());
    std::string signedText = "t=" + std::to_string(t) + "&uuid=" + uuid;
    std::string expected = hexEncode(CloudCrypto::hmac(key.value_or(Bytes {}), bytesFromString(signedText)));
    if (!CloudCrypto::equalConstantTime(expected, body["sign"].stringValue()))
        return activationRefused("SIGN_VALIDATE_FAILED", "the signature does not check");
    if (t <= 0 || std::fabs(cloud.now() - static_cast<double>(t)) > kActivateTimeTolerance)
        return activationRefused("TIME_VALIDATE_FAILED", "the device's time is off");
    auto device = store.device(deviceIdFor(uuid));
    if (!device || device->homeId <= 0)
        return activationRefused("DEVICE_NOT_BOUND", "nobody has bound the device's code yet");
    return activationAnswer(true, deviceLoginResult(cloud, *device));
}

namespace {

CloudReply bindHeldDevices(CloudCallContext& call, CloudHomeStore& homes)
{
    std::int64_t homeId = call.params["groupId"].intValue();
    Value ids = call.params["devList"];
    // The list may come as JSON text, as form bodies carry it.
    if (ids.isString())
        ids = Value::fromJSON(ids.stringValue()).value_or(Value());
    if (homeId <= 0 || !ids.isArray() || ids.arrayValue().empty())
        return cloudParamError("a bind needs \"devList\" and \"groupId\"");
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (role == Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    if (role < Role::Admin)
        return cloudManagersOnly();
    CloudStore& store = call.cloud.store();
    std::lock_guard guard(pairingActivationLock());
    std::vector<CloudDevice> bound;
    // All or nothing: every id must be a device this account found.
    for (const Value& id : ids.arrayValue()) {
        auto held = store.document(kHeldKind, id.stringValue());
        auto device = store.device(id.stringValue());
        if (!held || !device || device->homeId != 0 || (*held)["uid"].stringValue() != cloudUidOf(call))
            return CloudReply::error("PERMISSION_DENIED", "not a device this account found");
        device->homeId = homeId;
        bound.push_back(*device);
    }
    for (const auto& device : bound) {
        if (auto status = store.putDevice(device); !status)
            return cloudStoreFailed(status.error());
        (void)store.removeDocument(kHeldKind, device.devId);
        stampActiveTime(store, device.devId, call.cloud.now());
        CloudPublisherChanges::deviceAdded(call.cloud, device.homeId, device.devId);
    }
    return CloudReply::ok(true);
}

} // namespace

namespace {

// The display record of a product by id, or by a made device's uuid.
CloudReply productInfo(CloudCallContext& call, CloudHomeStore& homes)
{
    std::string productId = call.params["productId"].stringValue();
    std::string uuid = call.params["uuid"].stringValue();
    if (productId.empty() && uuid.empty() && call.params["mac"].stringValue().empty())
        return cloudParamError("a product id, uuid or MAC is needed");
    if (productId.empty() && !uuid.empty())
        productId = call.cloud.store().document(kFactoryKind, uuid).value_or(Value::dict())["productId"].stringValue();
    auto product = productId.empty() ? std::nullopt : homes.product(productId);
    if (!product)
        return CloudReply::ok(Value());
    return CloudReply::ok(Value::dict({ { "productId", productId }, { "name", (*product)["name"] },
        { "icon", (*product)["iconUrl"] }, { "gwId", (*product)["gwId"] } }));
}

} // namespace

namespace {

// Binds the cellular device of a label code into the call's home ("gid").
CloudReply bindCellular(CloudCallContext& call, CloudHomeStore& homes, const std::string& code,
    const std::string& productId)
{
    std::int64_t homeId = call.common["gid"].intValue();
    if (code.empty() || homeId <= 0)
        return cloudParamError("a code and a home (\"gid\") are needed");
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (role == Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    if (role < Role::Admin)
        return cloudManagersOnly();
    CloudStore& store = call.cloud.store();
    auto cellular = store.document(kCellularKind, code);
    auto factory = cellular ? store.document(kFactoryKind, (*cellular)["uuid"].stringValue()) : std::nullopt;
    if (!factory)
        return CloudReply::error("DEVICE_NOT_MANUFACTURED", "no device carries that code");
    if (!productId.empty() && productId != code && (*factory)["productId"].stringValue() != productId)
        return CloudReply::error("APP_PRODUCT_UNSUPPORT", "the code is of another product");
    std::string devId = CloudPairingCalls::deviceIdFor((*cellular)["uuid"].stringValue());
    std::lock_guard guard(pairingActivationLock());
    auto existing = store.device(devId);
    if (existing && existing->homeId != homeId)
        return CloudReply::error("DEVICE_ALREADY_BIND", "the device belongs to another home");
    CloudDevice device;
    if (existing) {
        device = *existing;
    } else {
        auto product = homes.product((*factory)["productId"].stringValue());
        device.devId = devId;
        device.homeId = homeId;
        device.productId = (*factory)["productId"].stringValue();
        device.name = product && (*product)["name"].isString() ? (*product)["name"].stringValue() : "New device";
        device.localKey = pairingRandomText(16);
        device.online = false;
        if (auto status = store.putDevice(device); !status)
            return cloudStoreFailed(status.error());
        stampActiveTime(call.cloud.store(), device.devId, call.cloud.now());
        CloudPublisherChanges::deviceAdded(call.cloud, device.homeId, device.devId);
    }
    return CloudReply::ok(homes.deviceJSON(device));
}

} // namespace

Status CloudPairingCalls::manufactureCellular(LocalCloud& cloud, const std::string& uuid, const std::string& productId,
    const std::string& code)
{
    if (code.empty() || code.size() > 64)
        return makeError(kLocalCloudErrorDomain, 41, "a label code has 1 to 64 characters");
    JV_TRY(std::string key, manufacture(cloud, uuid, productId));
    (void)key;
    auto factory = cloud.store().document(kFactoryKind, uuid).value_or(Value::dict());
    factory.set("cellular", true);
    JV_TRY_STATUS(cloud.store().putDocument(kFactoryKind, uuid, factory));
    return cloud.store().putDocument(kCellularKind, code, Value::dict({ { "uuid", uuid } }));
}

namespace {

// Nearby search in the caller's language: every language unless a list is kept.
CloudReply searchLanguageSupport(CloudCallContext& call)
{
    auto stored = call.cloud.store().document(kGuideKind, kGuideSearchLanguages);
    if (!stored || !(*stored)["languages"].isArray())
        return CloudReply::ok(true);
    std::string lang = call.common["lang"].stringValue();
    lang = lang.substr(0, lang.find_first_of("_-"));
    for (const Value& listed : (*stored)["languages"].arrayValue())
        if (!lang.empty() && listed.stringValue() == lang)
            return CloudReply::ok(true);
    return CloudReply::ok(false);
}

} // namespace

Status CloudPairingCalls::putSearchLanguages(LocalCloud& cloud, const Value& languages)
{
    if (!languages.isArray())
        return makeError(kLocalCloudErrorDomain, 42, "the languages are a list");
    return cloud.store().putDocument(kGuideKind, kGuideSearchLanguages, Value::dict({ { "languages", languages } }));
}

void CloudPairingCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.product.nerwork.search.lang.support", CloudApiEntry { { "1.0" }, true,
        searchLanguageSupport });
    registerHomeStoreApi(cloud, "jarvo.m.nb.device.user.bind", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return bindCellular(call, homes, call.params["hid"].stringValue(), {});
    });
    registerHomeStoreApi(cloud, "jarvo.m.device.user.bind", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return bindCellular(call, homes, call.params["token"].stringValue(), call.params["devId"].stringValue());
    });
    registerHomeStoreApi(cloud, "jarvo.m.product.info.get", { "1.0" }, productInfo);
    registerHomeStoreApi(cloud, "jarvo.m.devs.user.group.bind", { "1.0" }, bindHeldDevices);
    registerHomeStoreApi(cloud, "jarvo.m.device.token.create", { "1.0" }, createToken);
    registerHomeStoreApi(cloud, "jarvo.m.device.list.token", { "3.0" }, listByToken);
}
