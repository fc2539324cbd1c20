// JVBLEActiveService's cloud calls and the per-account device-id cache: a
// device registered under an id for a uuid and product keeps that id when
// it is paired again; an activation the cloud refuses with 1508 (reset to
// factory) or 1520 (no such device) drops the cached id and registers anew.

#include "sdk/base/account/JarvoSmartUser.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLELocalEncryption.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

constexpr const char* kActiveCacheKey = "kDefaultBLEDevIdSecretList";

// Both seedDevId and registerDeviceToServe look entries up by this text, so a change to its form
// would orphan the ids already stored.
std::string activeCacheKey(const std::string& uuid, const std::string& productKey) { return uuid + productKey; }

// Whether the account's homes held the device before this activation: a
// device that was there is not the activation's own to roll back.
Value activeAnswerWithId(const Value& answer, const std::string& devId)
{
    // An answer that is no dictionary is replaced by an empty one, so the caller still receives
    // the device id.
    Value copy = answer.isDictionary() ? answer : Value::dict();
    copy.set("devId", devId);
    // The lookup runs before the success callback is called; a later one could find the device
    // because of this very activation.
    copy.set("preexisting", JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId) != nullptr);
    return copy;
}

} // namespace

// The account is read afresh on each call, so a list belongs to one user in one region: "u1" and
// "EU" give "kDefaultBLEDevIdSecretList_u1_EU". Without a user both parts are empty.
std::string JVBLEActiveService::userDefaultKey()
{
    auto user = JarvoSmartUser::sharedInstance();
    std::string uid = user ? user->uid() : std::string();
    std::string region = user ? user->regionCode().value_or("") : std::string();
    return std::string(kActiveCacheKey) + "_" + uid + "_" + region;
}

// What comes back need not be a dictionary, so callers test for that before they change it.
Value JVBLEActiveService::getBLEDevIdList()
{
    return JVBLELocalEncryption::getLocalEncryptionUserDefalutData(userDefaultKey());
}

void JVBLEActiveService::saveBLEDevIdList(const Value& list)
{
    JVBLELocalEncryption::saveLocalEncryptionUserDefalutData(list, userDefaultKey());
}

void JVBLEActiveService::seedDevId(const std::string& uuid, const std::string& productKey, const std::string& devId)
{
    if (uuid.empty() || devId.empty())
        return;
    // Seeding happens only while the account has no list at all. An existing list is left alone,
    // even when it lacks this device.
    if (getBLEDevIdList().isDictionary())
        return;
    saveBLEDevIdList(Value::dict({ { activeCacheKey(uuid, productKey), devId } }));
}

void JVBLEActiveService::fetchEncryptionKeyFromServe(const JVBLEAdvModel& adv, std::int64_t homeId, Answer success,
    Failure failure)
{
    // Home 0 is sent as an empty text instead of a number; activeDevice sends its home id as it
    // is.
    Value get = Value::dict({ { "gid", homeId == 0 ? Value("") : Value(homeId) } });
    m_request->requestWithApiName("jarvo.m.device.auth.key.get", Value::dict({ { "uuid", adv.uuid } }), get, "1.0",
        [success](const Value& result) {
            // The wrapper lets a caller leave out the success callback; the failure callback is
            // handed on unwrapped.
            if (success)
                success(result);
        },
        std::move(failure));
}

void JVBLEActiveService::registerDevice(const std::string& uuid, const std::string& encryptedAuthKey,
    const std::string& productKey, const std::string& version, Answer success, Failure failure)
{
    m_request->requestWithApiName("jarvo.m.device.register",
        Value::dict({ { "uuid", uuid }, { "encryptedAuthKey", encryptedAuthKey }, { "productKey", productKey },
            { "ability", 5 } }),
        version, [success](const Value& r) { if (success) success(r); }, std::move(failure));
}

void JVBLEActiveService::activeDevice(const std::string& devId, std::int64_t homeId,
    const std::string& encryptedAuthKey, const std::string& productKey, const std::string& pv, const std::string& sv,
    const std::string& version, Answer success, Failure failure)
{
    Value post = Value::dict({ { "devId", devId }, { "encryptedAuthKey", encryptedAuthKey },
        { "productKey", productKey }, { "ability", 5 }, { "pv", pv }, { "sv", sv }, { "bindUser", true },
        { "timeZone", jvsdk_timeZone() } });
    m_request->requestWithApiName("jarvo.m.device.active", post, Value::dict({ { "gid", homeId } }), version,
        [success](const Value& r) { if (success) success(r); }, std::move(failure));
}

void JVBLEActiveService::queryDeviceNameWithUUID(const std::string& uuid, const std::string& productKey,
    Answer success, Failure failure)
{
    m_request->requestWithApiName("jarvo.m.device.activation.config.get",
        Value::dict({ { "uuid", uuid }, { "productKey", productKey } }), "1.0",
        [success](const Value& r) { if (success) success(r); }, std::move(failure));
}

// Tries the cached id first and registers only when there is none or the cloud has forgotten it.
// The renewed activation reports its errors directly instead of coming back here, so a device is
// registered at most once per call.
void JVBLEActiveService::registerDeviceToServe(const std::string& uuid, std::int64_t homeId,
    const std::string& encryptedAuthKey, const std::string& productKey, const std::string& pv, const std::string& sv,
    bool isRegisterKey, Answer success, StepFailure stepFailure)
{
    // A failed register is recorded as such, a failed activate too unless
    // the cloud forgot the device (reset, or no such device).
    Failure failure = [stepFailure](const NSError& error) {
        if (stepFailure)
            stepFailure(error, JVBLEActiveError::Register);
    };
    Failure activeFailure = [stepFailure](const NSError& error) {
        // These two codes arrive here only from an activation right after a fresh registration,
        // because the cached path below deals with them itself. They are reported with step 0.
        bool forgotten = error.code() == JVSDKErrorDeviceHasResetFactory || error.code() == JVSDKErrorNotExists;
        if (stepFailure)
            stepFailure(error, forgotten ? 0 : JVBLEActiveError::Active);
    };
    // The two versions move together: 2.0 and 3.0 with a register key, 1.0 and 2.0 without.
    std::string registerVersion = isRegisterKey ? "2.0" : "1.0";
    std::string activeVersion = isRegisterKey ? "3.0" : "2.0";
    std::string key = activeCacheKey(uuid, productKey);
    Value cache = getBLEDevIdList();
    if (!cache.isDictionary())
        cache = Value::dict();
    // Weak, so that a waiting request does not keep the service alive. If the service is gone when
    // a step is due, the chain ends without calling either callback. The service must be owned by
    // a shared_ptr for this to lock.
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    // Register, keep the id, activate under it.
    auto registerThenActivate = [weak, uuid, homeId, encryptedAuthKey, productKey, pv, sv, registerVersion,
                                    activeVersion, key, success, failure, activeFailure] {
        auto self = weak.lock();
        if (!self)
            return;
        self->registerDevice(uuid, encryptedAuthKey, productKey, registerVersion,
            [weak, homeId, encryptedAuthKey, productKey, pv, sv, activeVersion, key, success, failure,
                activeFailure](const Value& reg) {
                auto self = weak.lock();
                if (!self)
                    return;
                // A device already bound ends the flow as a success: nothing is cached or
                // activated, and the answer carries no added "devId" or "preexisting". Callers
                // must look at "errorCode".
                if (reg["errorCode"].stringValue() == "DEVICE_ALREADY_BIND") {
                    if (success)
                        success(reg);
                    return;
                }
                std::string devId = reg["devId"].stringValue();
                // Without an id there is nothing to activate, so this counts as a failed register
                // step and the cache stays as it was.
                if (devId.empty()) {
                    if (failure)
                        failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the cloud gave no device id"));
                    return;
                }
                // The list is read again because it may have changed while the request was out;
                // saving the earlier copy would lose entries added since.
                Value cache = getBLEDevIdList();
                if (!cache.isDictionary())
                    cache = Value::dict();
                cache.set(key, devId);
                // Saved before activating, so that after a failed activation the next attempt
                // reuses this id instead of registering again.
                saveBLEDevIdList(cache);
                self->activeDevice(devId, homeId, encryptedAuthKey, productKey, pv, sv, activeVersion,
                    [devId, success](const Value& answer) {
                        if (success)
                            success(answer["errorCode"].stringValue() == "DEVICE_ALREADY_BIND" ? answer
                                                                                               : activeAnswerWithId(answer, devId));
                    },
                    activeFailure);
            },
            failure);
    };
    std::string cached = cache[key].stringValue();
    // No id for this uuid and product key, so registration comes first.
    if (cached.empty())
        return registerThenActivate();
    activeDevice(cached, homeId, encryptedAuthKey, productKey, pv, sv, activeVersion,
        [cached, success](const Value& answer) {
            if (success)
                success(answer["errorCode"].stringValue() == "DEVICE_ALREADY_BIND" ? answer
                                                                                   : activeAnswerWithId(answer, cached));
        },
        [key, registerThenActivate, activeFailure](const NSError& error) {
            // Any other error, such as a lost connection, says nothing against the id. It stays
            // cached for the next attempt and the error is reported as a failed activate step.
            if (error.code() != JVSDKErrorDeviceHasResetFactory && error.code() != JVSDKErrorNotExists) {
                activeFailure(error);
                return;
            }
            Value cache = getBLEDevIdList();
            if (cache.isDictionary()) {
                // Cleared before registering, so that if the registration fails, the next call
                // does not start with the forgotten id.
                cache.set(key, Value());
                saveBLEDevIdList(cache);
            }
            registerThenActivate();
        });
}
