#pragma once
// JarvoSmartSDCardManager: a camera's SD card for the panels and settings
// pages: whether the card and each of its functions exist, its state and
// capacity, formatting, removal, and the recording switches (recording,
// loop recording, recording without sound) and the record mode ("1"
// events, "2" continuous). Formatting and the reads that ask the camera
// are JarvoSmartCameraStorage's, on the card's points.
//
//   auto sd = JarvoSmartSDCardManager::initWithDpManager(dp);
//   if (sd->isSupportSDCardRecord())
//       sd->enableSDCardRecord(false, [] { ... }, [](const NSError& e) { ... });
//
// A write's success comes once the camera reported the point. Every call
// ends in exactly one of its blocks, on the main queue; a point the schema
// does not name ends in the DP manager's failure.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"

class JarvoSmartSDCardManager {
public:
    using Success = JarvoSmartCameraStorage::Success;
    using Failure = JarvoSmartCameraStorage::Failure;
    using Progress = JarvoSmartCameraStorage::Progress;

    static std::shared_ptr<JarvoSmartSDCardManager> initWithDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);
    static std::shared_ptr<JarvoSmartSDCardManager> initWithDevId(const std::string& devId);

    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager() const { return m_dp; }
    // The card's state, capacity and format, for callers that share them.
    const std::shared_ptr<JarvoSmartCameraStorage>& storage() const { return m_storage; }

    bool isSupportSDCard() const;
    bool isSupportFormatSDCard() const;
    bool isSupportUnmountSDCard() const;
    bool isSupportSDCardRecord() const;
    // By the point's id alone: the schema need not name it.
    bool isSupportSDCardMuteRecord() const;
    bool isSupportSDCardLoopRecord() const;
    bool isSupportSDCardRecordMode() const;

    void requestSDCardStatus(std::function<void(unsigned)> success, Failure failure);
    unsigned status() const { return m_storage->status(); }
    void getSDCardInfo(std::function<void(const Value&)> success, Failure failure);
    Value storageInfo() const { return m_storage->storageInfo(); }
    bool existStorageDevice() const { return m_storage->existStorageDevice(); }
    void formatSdCard(Success success, Failure failure, Progress progress);
    void unMountSDCard(Success success, Failure failure);

    bool isSDCardRecordOn() const;
    bool isSDCardMuteRecordOn() const;
    bool isSDCardLoopRecordOn() const;
    void enableSDCardRecord(bool on, Success success, Failure failure);
    void enableSDCardMuteRecord(bool on, Success success, Failure failure);
    void enableSDCardLoopRecord(bool on, Success success, Failure failure);
    // "" when the camera has none.
    std::string recordMode() const;
    void setSDCardRecordMode(const std::string& mode, Success success, Failure failure);

private:
    explicit JarvoSmartSDCardManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);

    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;
    std::shared_ptr<JarvoSmartCameraStorage> m_storage;
};
