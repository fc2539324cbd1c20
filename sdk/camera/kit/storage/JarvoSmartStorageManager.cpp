#include "sdk/camera/kit/storage/JarvoSmartStorageManager.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::shared_ptr<JarvoSmartStorageManager> JarvoSmartStorageManager::initWithDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
{
    if (!dp)
        return nullptr;
    return std::shared_ptr<JarvoSmartStorageManager>(new JarvoSmartStorageManager(std::move(dp)));
}

std::shared_ptr<JarvoSmartStorageManager> JarvoSmartStorageManager::initWithDevId(const std::string& devId)
{
    return initWithDpManager(JarvoSmartCameraDPManager::initWithDeviceId(devId));
}

JarvoSmartStorageManager::JarvoSmartStorageManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
    : m_dp(std::move(dp))
    , m_storage(JarvoSmartCameraStorage::make(m_dp, JarvoSmartCameraStorage::kStation))
{
}

bool JarvoSmartStorageManager::isSupportStorage() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kStation.status); }
bool JarvoSmartStorageManager::isSupportFormatStorage() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kStation.format); }
bool JarvoSmartStorageManager::isSupportUnmountStorage() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kStation.unmount); }

void JarvoSmartStorageManager::requestStorageStatus(std::function<void(unsigned)> success, Failure failure)
{
    m_storage->requestStatus(std::move(success), std::move(failure));
}

void JarvoSmartStorageManager::getStorageInfo(std::function<void(const Value&)> success, Failure failure)
{
    m_storage->getStorageInfo(std::move(success), std::move(failure));
}

void JarvoSmartStorageManager::formatStorage(Success success, Failure failure, Progress progress)
{
    m_storage->format(std::move(success), std::move(failure), std::move(progress));
}

void JarvoSmartStorageManager::unMountStorage(Success success, Failure failure)
{
    m_storage->unMount(std::move(success), std::move(failure));
}

bool JarvoSmartStorageManager::isSupportStorageRecord() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorageRecordDPCode); }
bool JarvoSmartStorageManager::isStorageRecordOn() const { return jvsdk_toBool(m_dp->valueForDPCode(JarvoSmartCameraStorageRecordDPCode)); }

void JarvoSmartStorageManager::enableStorageRecord(bool on, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeCode(*m_dp, Value(on), JarvoSmartCameraStorageRecordDPCode, std::move(success), std::move(failure));
}

bool JarvoSmartStorageManager::isSupportStorageRecordMode() const { return m_dp->isSupportDPCode(JarvoSmartCameraRecordModeDPCode); }

std::string JarvoSmartStorageManager::recordMode() const
{
    return jvsdk_toString(m_dp->valueForDPCode(JarvoSmartCameraRecordModeDPCode)).value_or("");
}

void JarvoSmartStorageManager::setStorageRecordMode(const std::string& mode, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeCode(*m_dp, Value(mode), JarvoSmartCameraRecordModeDPCode, std::move(success), std::move(failure));
}
