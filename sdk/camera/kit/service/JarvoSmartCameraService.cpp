/*
 * Keeps four small preference tables in memory, one entry per camera under the MD5 of its device
 * id, and mirrors them to the key-value store. Getters go through read and setters through write;
 * both pick the dictionary with table() under m_lock, and write then stores the whole dictionary
 * after releasing it. reload fills the tables at construction and on demand. Separately, the
 * singleton observes the framework's log notification and hands usable events to the callback that
 * was set.
 */
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/camera/framework/JVCameraSDKManager.h"

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/kv/JVSLKVOperator.h"

namespace {

// Anything but a dictionary, from either place, ends as an empty one, so lookups and set() on the
// tables start from a dictionary.
Value loadTable(const char* storeKey)
{
    Value stored = JVSLKVOperator::objectValueForKey_objectClass(storeKey, "NSDictionary");
    if (!stored.isDictionary())
        stored = JVSLKVOperator::getValueForKeyFromUserDefault(storeKey, Value());
    return stored.isDictionary() ? stored : Value::dict({});
}

} // namespace

JarvoSmartCameraService& JarvoSmartCameraService::sharedService()
{
    // Allocated once and not deleted, so the object outlives static destruction and a notification
    // late in exit still finds it.
    static JarvoSmartCameraService& service = *new JarvoSmartCameraService();
    return service;
}

JarvoSmartCameraService::JarvoSmartCameraService()
    : m_observerOwner(std::make_shared<char>())
{
    reload();
    // The framework's P2P events ("error", "connectState", the signalling's)
    // reach the app's analytics through the log callback.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kJVCameraAPMLogNotification,
        [](const NSNotification& note) { JarvoSmartCameraService::sharedService().cameraAPMLog(note.userInfo); });
}

void JarvoSmartCameraService::cameraAPMLog(const Value& userInfo)
{
    if (userInfo["event"].isString())
        putLogWithEvent(userInfo["event"].stringValue(), userInfo["info"]);
}

void JarvoSmartCameraService::reload()
{
    // The four loads run before the lock is taken, so other threads wait only for the moves, and
    // the four tables change within one hold of the lock.
    Value talk = loadTable(kTalkModeKey), could = loadTable(kCouldChangeKey), definition = loadTable(kDefinitionKey),
          outline = loadTable(kOutlineKey);
    std::lock_guard guard(m_lock);
    m_talkMode = std::move(talk);
    m_couldChange = std::move(could);
    m_definition = std::move(definition);
    m_outline = std::move(outline);
}

std::string JarvoSmartCameraService::cameraKey(const std::string& devId)
{
    return jv_md5String(devId);
}

// Call with m_lock held and use the reference only while it is. Keys are compared by content, as
// equal literals need not share an address; the last return serves the outline key.
Value& JarvoSmartCameraService::table(const char* storeKey)
{
    std::string_view key(storeKey);
    if (key == kTalkModeKey)
        return m_talkMode;
    if (key == kCouldChangeKey)
        return m_couldChange;
    if (key == kDefinitionKey)
        return m_definition;
    return m_outline;
}

Value JarvoSmartCameraService::read(const char* storeKey, const std::string& devId)
{
    if (devId.empty())
        return Value();
    std::lock_guard guard(m_lock);
    // The result is built before the guard is released, so a concurrent write cannot change the
    // entry halfway through.
    return table(storeKey)[cameraKey(devId)];
}

void JarvoSmartCameraService::write(const char* storeKey, Value value, const std::string& devId)
{
    if (devId.empty())
        return;
    Value copy;
    {
        std::lock_guard guard(m_lock);
        table(storeKey).set(cameraKey(devId), std::move(value));
        copy = table(storeKey);
    }
    JVSLKVOperator::setObjectValue(copy, storeKey);
}

std::int64_t JarvoSmartCameraService::audioModeForCamera(const std::string& devId)
{
    return read(kTalkModeKey, devId).intValue();
}

void JarvoSmartCameraService::setAudioMode_forCamera(std::int64_t mode, const std::string& devId)
{
    write(kTalkModeKey, Value(mode), devId);
}

bool JarvoSmartCameraService::couldChangeAudioMode(const std::string& devId)
{
    return read(kCouldChangeKey, devId).boolValue();
}

void JarvoSmartCameraService::setCouldChangedAudioMode_forCamera(bool could, const std::string& devId)
{
    write(kCouldChangeKey, Value(could), devId);
}

std::int64_t JarvoSmartCameraService::definitionForCamera(const std::string& devId)
{
    return read(kDefinitionKey, devId).intValue();
}

void JarvoSmartCameraService::setDefinition_forCamera(std::int64_t definition, const std::string& devId)
{
    write(kDefinitionKey, Value(definition), devId);
}

bool JarvoSmartCameraService::stateOutLineOfMode(const std::string& devId)
{
    return read(kOutlineKey, devId).boolValue();
}

void JarvoSmartCameraService::setStateOutLineOfMode_forCamera(bool on, const std::string& devId)
{
    write(kOutlineKey, Value(on), devId);
}

void JarvoSmartCameraService::clearCaches()
{
    {
        std::lock_guard guard(m_lock);
        m_talkMode = m_couldChange = m_definition = m_outline = Value::dict({});
    }
    // Empty dictionaries are stored rather than the keys removed: they pass loadTable's
    // isDictionary check, so a reload does not fall back to values in the user defaults.
    for (const char* key : { kTalkModeKey, kCouldChangeKey, kDefinitionKey, kOutlineKey })
        JVSLKVOperator::setObjectValue(Value::dict({}), key);
}

void JarvoSmartCameraService::setLogCallback(LogCallback callback)
{
    std::lock_guard guard(m_lock);
    m_logCallback = std::move(callback);
}

JarvoSmartCameraService::LogCallback JarvoSmartCameraService::logCallback()
{
    std::lock_guard guard(m_lock);
    return m_logCallback;
}

void JarvoSmartCameraService::putLogWithEvent(const std::string& event, const Value& info)
{
    // The callback runs from a copy, outside the lock: m_lock is not recursive, so one that calls
    // back into this service would otherwise deadlock. A callback replaced meanwhile may still get
    // this event.
    LogCallback callback;
    {
        std::lock_guard guard(m_lock);
        callback = m_logCallback;
    }
    if (callback && !event.empty() && !info.isNil())
        callback(event, info);
}
