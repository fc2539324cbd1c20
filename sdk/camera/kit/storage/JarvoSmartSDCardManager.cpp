/*
 * Presents a camera's SD card as typed calls over the device's data points. Status, capacity,
 * unmounting and formatting are passed to a JarvoSmartCameraStorage built with the SD card points,
 * while the record switches and the record mode are read straight from the shared data point
 * manager and written through the storage class's static helpers. The isSupport calls tell whether
 * the device has the point behind a matching read or write.
 */
#include "sdk/camera/kit/storage/JarvoSmartSDCardManager.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"

std::shared_ptr<JarvoSmartSDCardManager> JarvoSmartSDCardManager::initWithDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
{
    // There is no manager without data points: the other methods use m_dp directly, so callers
    // test this result for null instead.
    if (!dp)
        return nullptr;
    return std::shared_ptr<JarvoSmartSDCardManager>(new JarvoSmartSDCardManager(std::move(dp)));
}

// When no data point manager can be had for the id, the null passes through and the result is null
// too.
std::shared_ptr<JarvoSmartSDCardManager> JarvoSmartSDCardManager::initWithDevId(const std::string& devId)
{
    return initWithDpManager(JarvoSmartCameraDPManager::initWithDeviceId(devId));
}

// m_storage is built from m_dp, not from dp, which has been moved from by then. m_dp must
// therefore stay declared ahead of m_storage, as members are initialised in declaration order.
JarvoSmartSDCardManager::JarvoSmartSDCardManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
    : m_dp(std::move(dp))
    , m_storage(JarvoSmartCameraStorage::make(m_dp, JarvoSmartCameraStorage::kSDCard))
{
}

bool JarvoSmartSDCardManager::isSupportSDCard() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.status); }
bool JarvoSmartSDCardManager::isSupportFormatSDCard() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.format); }
bool JarvoSmartSDCardManager::isSupportUnmountSDCard() const { return m_dp->isSupportDPCode(JarvoSmartCameraStorage::kSDCard.unmount); }
bool JarvoSmartSDCardManager::isSupportSDCardRecord() const { return m_dp->isSupportDPCode(JarvoSmartCameraSDCardRecordDPCode); }
// Mute recording is addressed by data point id where its neighbours go by code, so its check, read
// and write use the other forms: isSupportDP, valueForDP and writeId.
bool JarvoSmartSDCardManager::isSupportSDCardMuteRecord() const { return m_dp->isSupportDP(JarvoSmartCameraSDCardMuteRecordDPName); }
bool JarvoSmartSDCardManager::isSupportSDCardLoopRecord() const { return m_dp->isSupportDPCode(JarvoSmartCameraSDCardLoopRecordDPCode); }
bool JarvoSmartSDCardManager::isSupportSDCardRecordMode() const { return m_dp->isSupportDPCode(JarvoSmartCameraRecordModeDPCode); }

void JarvoSmartSDCardManager::requestSDCardStatus(std::function<void(unsigned)> success, Failure failure)
{
    m_storage->requestStatus(std::move(success), std::move(failure));
}

void JarvoSmartSDCardManager::getSDCardInfo(std::function<void(const Value&)> success, Failure failure)
{
    m_storage->getStorageInfo(std::move(success), std::move(failure));
}

// One format at a time per manager: a call made while one runs gets the busy error in its failure
// block, and the running one goes on.
void JarvoSmartSDCardManager::formatSdCard(Success success, Failure failure, Progress progress)
{
    m_storage->format(std::move(success), std::move(failure), std::move(progress));
}

void JarvoSmartSDCardManager::unMountSDCard(Success success, Failure failure)
{
    m_storage->unMount(std::move(success), std::move(failure));
}

bool JarvoSmartSDCardManager::isSDCardRecordOn() const { return jvsdk_toBool(m_dp->valueForDPCode(JarvoSmartCameraSDCardRecordDPCode)); }
bool JarvoSmartSDCardManager::isSDCardMuteRecordOn() const { return jvsdk_toBool(m_dp->valueForDP(JarvoSmartCameraSDCardMuteRecordDPName)); }
bool JarvoSmartSDCardManager::isSDCardLoopRecordOn() const { return jvsdk_toBool(m_dp->valueForDPCode(JarvoSmartCameraSDCardLoopRecordDPCode)); }

void JarvoSmartSDCardManager::enableSDCardRecord(bool on, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeCode(*m_dp, Value(on), JarvoSmartCameraSDCardRecordDPCode, std::move(success), std::move(failure));
}

void JarvoSmartSDCardManager::enableSDCardMuteRecord(bool on, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeId(*m_dp, Value(on), JarvoSmartCameraSDCardMuteRecordDPName, std::move(success), std::move(failure));
}

void JarvoSmartSDCardManager::enableSDCardLoopRecord(bool on, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeCode(*m_dp, Value(on), JarvoSmartCameraSDCardLoopRecordDPCode, std::move(success), std::move(failure));
}

// A value that does not convert to a string reads as an empty mode.
std::string JarvoSmartSDCardManager::recordMode() const
{
    return jvsdk_toString(m_dp->valueForDPCode(JarvoSmartCameraRecordModeDPCode)).value_or("");
}

void JarvoSmartSDCardManager::setSDCardRecordMode(const std::string& mode, Success success, Failure failure)
{
    JarvoSmartCameraStorage::writeCode(*m_dp, Value(mode), JarvoSmartCameraRecordModeDPCode, std::move(success), std::move(failure));
}
