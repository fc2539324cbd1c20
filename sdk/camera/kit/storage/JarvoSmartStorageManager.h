#pragma once
// JarvoSmartStorageManager: a base station's or recorder's storage (an SD
// card or a hard disk) as JarvoSmartSDCardManager is a camera's, on the
// station's points: state, capacity, format, removal, the record switch
// and mode. A station has no loop recording or recording without sound.
//
//   auto storage = JarvoSmartStorageManager::initWithDevId(stationId);
//   storage->formatStorage([] { ... }, [](const NSError& e) { ... }, [](int percent) { ... });
//
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"

class JarvoSmartStorageManager {
public:
    using Success = JarvoSmartCameraStorage::Success;
    using Failure = JarvoSmartCameraStorage::Failure;
    using Progress = JarvoSmartCameraStorage::Progress;

    static std::shared_ptr<JarvoSmartStorageManager> initWithDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);
    static std::shared_ptr<JarvoSmartStorageManager> initWithDevId(const std::string& devId);

    const std::shared_ptr<JarvoSmartCameraDPManager>& dpManager() const { return m_dp; }
    const std::shared_ptr<JarvoSmartCameraStorage>& storage() const { return m_storage; }

    bool isSupportStorage() const;
    bool isSupportFormatStorage() const;
    bool isSupportUnmountStorage() const;
    void requestStorageStatus(std::function<void(unsigned)> success, Failure failure);
    void getStorageInfo(std::function<void(const Value&)> success, Failure failure);
    void formatStorage(Success success, Failure failure, Progress progress);
    unsigned status() const { return m_storage->status(); }
    bool existStorageDevice() const { return m_storage->existStorageDevice(); }
    Value storageInfo() const { return m_storage->storageInfo(); }
    void unMountStorage(Success success, Failure failure);

    bool isSupportStorageRecord() const;
    bool isStorageRecordOn() const;
    void enableStorageRecord(bool on, Success success, Failure failure);
    bool isSupportStorageRecordMode() const;
    // "" when the station has none.
    std::string recordMode() const;
    void setStorageRecordMode(const std::string& mode, Success success, Failure failure);

private:
    explicit JarvoSmartStorageManager(std::shared_ptr<JarvoSmartCameraDPManager> dp);

    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;
    std::shared_ptr<JarvoSmartCameraStorage> m_storage;
};
