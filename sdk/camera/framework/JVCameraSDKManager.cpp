/*
 * Counts the users of four modules with one shared pair of helpers, so that each module's set-up
 * block runs on the way up from down and its release block when the last user leaves. The public
 * increase and decrease calls only choose which module record the helpers work on. One recursive
 * lock covers the records and the server string, and stays held while a block runs. The log relay
 * stands apart: it touches no shared state and posts without the lock.
 */
#include "sdk/camera/framework/JVCameraSDKManager.h"

#include "platform/foundation/NSNotificationCenter.h"

const char* const kJVCameraAPMLogNotification = "kJVCameraAPMLogNotification";

JVCameraSDKManager& JVCameraSDKManager::sharedInstance()
{
    // Created on first use and never deleted, so late callers during process exit still find a
    // live object.
    static JVCameraSDKManager* manager = new JVCameraSDKManager;
    return *manager;
}

void JVCameraSDKManager::increase(Module& module, const Block& initialize)
{
    std::lock_guard guard(m_lock);
    if (!module.initialized) {
        // Set before the block runs: a block that increases the same module again finds it up and
        // only adds to the count, instead of starting the set-up a second time.
        module.initialized = true;
        if (initialize)
            initialize();
    }
    module.count += 1;
}

void JVCameraSDKManager::decrease(Module& module, const Block& deinitialize)
{
    std::lock_guard guard(m_lock);
    int before = module.count;
    module.count = before - 1;
    // A count of 2 drops to 1 and nothing is released; 1 drops to 0 and releases. A surplus call
    // at 0 is put back to 0 rather than left at -1, and runs the block only if the flag is still
    // set.
    if (before <= 1) {
        module.count = 0;
        if (module.initialized) {
            if (deinitialize)
                deinitialize();
            // Cleared after the block, so code called from the block still reads the module as
            // initialized.
            module.initialized = false;
        }
    }
}

void JVCameraSDKManager::increasePpcsCountWithInitializeBlock(const Block& initialize) { increase(m_ppcs, initialize); }
void JVCameraSDKManager::decreasePpcsCountWithDeinitializeBlock(const Block& deinitialize) { decrease(m_ppcs, deinitialize); }
void JVCameraSDKManager::increaseJarvoCountWithInitializeBlock(const Block& initialize) { increase(m_jarvo, initialize); }
void JVCameraSDKManager::decreaseJarvoCountWithDeinitializeBlock(const Block& deinitialize) { decrease(m_jarvo, deinitialize); }
void JVCameraSDKManager::increaseCloudCountWithInitializeBlock(const Block& initialize) { increase(m_cloud, initialize); }
void JVCameraSDKManager::decreaseCloudCountWithDeinitializeBlock(const Block& deinitialize) { decrease(m_cloud, deinitialize); }
void JVCameraSDKManager::increaseMediaCountWithInitializeBlock(const Block& initialize) { increase(m_media, initialize); }
void JVCameraSDKManager::decreaseMediaCountWithDeinitializeBlock(const Block& deinitialize) { decrease(m_media, deinitialize); }

void JVCameraSDKManager::setServerString(const std::string& serverString)
{
    std::lock_guard guard(m_lock);
    m_ppcsServerString = serverString;
}

bool JVCameraSDKManager::isPpcsServerChanged(const std::optional<std::string>& serverString)
{
    if (!serverString)
        return false;
    std::lock_guard guard(m_lock);
    if (!m_ppcsServerString)
        return false;
    return *m_ppcsServerString != *serverString;
}

void JVCameraSDKManager::putLogWithEvent(const std::optional<std::string>& event, const Value& info)
{
    if (!event || info.isNil())
        return;
    NSNotificationCenter::defaultCenter().post(kJVCameraAPMLogNotification, nullptr,
        Value::dict({ { "event", *event }, { "info", info } }));
}

// Each use makes a locked getter and setter for one field. The setters only store: setting a count
// to 0 runs no release block and leaves the flag as it was.
#define JV_MODULE_FIELD(Getter, Setter, member, field, Type) \
    Type JVCameraSDKManager::Getter() const                  \
    {                                                        \
        std::lock_guard guard(m_lock);                       \
        return member.field;                                 \
    }                                                        \
    void JVCameraSDKManager::Setter(Type value)              \
    {                                                        \
        std::lock_guard guard(m_lock);                       \
        member.field = value;                                \
    }

JV_MODULE_FIELD(ppcsInitialized, setPpcsInitialized, m_ppcs, initialized, bool)
JV_MODULE_FIELD(jarvoInitialized, setJarvoInitialized, m_jarvo, initialized, bool)
JV_MODULE_FIELD(cloudInitialized, setCloudInitialized, m_cloud, initialized, bool)
JV_MODULE_FIELD(mediaInitialized, setMediaInitialized, m_media, initialized, bool)
JV_MODULE_FIELD(ppcsInstanceCount, setPpcsInstanceCount, m_ppcs, count, int)
JV_MODULE_FIELD(jarvoInstanceCount, setJarvoInstanceCount, m_jarvo, count, int)
JV_MODULE_FIELD(cloudInstanceCount, setCloudInstanceCount, m_cloud, count, int)
JV_MODULE_FIELD(mediaInstanceCount, setMediaInstanceCount, m_media, count, int)

#undef JV_MODULE_FIELD

std::optional<std::string> JVCameraSDKManager::ppcsServerString() const
{
    std::lock_guard guard(m_lock);
    return m_ppcsServerString;
}

void JVCameraSDKManager::setPpcsServerString(const std::optional<std::string>& value)
{
    std::lock_guard guard(m_lock);
    m_ppcsServerString = value;
}
