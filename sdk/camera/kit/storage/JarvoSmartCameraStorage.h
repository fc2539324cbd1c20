#pragma once
// JarvoSmartCameraStorage: a camera's SD card, or a base station's storage,
// through its data points: status, capacity ("total|used|free"), the
// storage-kind masks (1 SD card, 2 hard disk), the record switches and
// formatting with progress. JarvoSmartSDCardManager and
// JarvoSmartStorageManager differ only in the points they use.
//
//   JarvoSmartSDCardManager sd(dpManager);
//   sd.formatSdCard([] { ... }, [](const NSError& e) { ... }, [](int percent) { ... });
//
// A format polls the format state every 2 s on the platform clock, holding
// no thread, for as long as the storage reports progress (a station's hard
// disk may take longer than any fixed bound); each state query waits up to
// 300 s for its answer. Every failure carries an error.
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

inline constexpr const char* JarvoSmartCameraStorageErrorDomain = "JarvoSmartCameraStorageErrorDomain";
enum JarvoSmartCameraStorageError {
    JarvoSmartCameraStorageErrorFormatFailed = 1,
    JarvoSmartCameraStorageErrorFormatTimeout = 2,
    JarvoSmartCameraStorageErrorFormatBusy = 3,
};

class JarvoSmartCameraStorage : public std::enable_shared_from_this<JarvoSmartCameraStorage> {
public:
    struct Points {
        const char* status;
        const char* capacity;
        const char* format;
        const char* formatState;
        const char* unmount;
    };
    static constexpr Points kSDCard { JarvoSmartCameraSDCardStatusDPCode, JarvoSmartCameraSDCardStorageDPCode,
        JarvoSmartCameraSDCardFormatDPCode, JarvoSmartCameraSDCardFormatStateDPCode, JarvoSmartCameraSDCardUnmountDPCode };
    static constexpr Points kStation { JarvoSmartCameraStorageStatusDPCode, JarvoSmartCameraStorageStorageDPCode,
        JarvoSmartCameraStorageFormatDPCode, JarvoSmartCameraStorageFormatStateDPCode,
        JarvoSmartCameraStorageUnmountDPCode };
    static constexpr double kPollInterval = 2;
    static constexpr double kStateQueryLimit = 300;

    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError& error)>;
    using Progress = std::function<void(int percent)>;

    static std::shared_ptr<JarvoSmartCameraStorage> make(std::shared_ptr<JarvoSmartCameraDPManager> dp, Points points);

    // {"totalSpace", "usedSpace", "freeSpace"}; empty unless exactly three parts.
    static Value capacityOf(const Value& text);
    // Whether the supported and current kinds share a bit; NO without "current_storage".
    bool existStorageDevice() const;
    bool isSupport() const { return m_dp->isSupportDPCode(m_points.status); }
    unsigned status() const { return unsigned(m_dp->valueForDPCode(m_points.status).intValue()); }
    Value storageInfo() const { return capacityOf(m_dp->valueForDPCode(m_points.capacity)); }
    void requestStatus(std::function<void(unsigned)> success, Failure failure);
    void getStorageInfo(std::function<void(const Value&)> success, Failure failure);
    void unMount(Success success, Failure failure);
    void format(Success success, Failure failure, Progress progress);
    bool isFormatting() const { return m_formatting; }

    // A write by code (or by id) whose success, without the value, comes
    // with the device's report: the form the storage managers' switches take.
    static void writeCode(JarvoSmartCameraDPManager& dp, const Value& value, const std::string& code, Success success,
        Failure failure);
    static void writeId(JarvoSmartCameraDPManager& dp, const Value& value, const std::string& id, Success success,
        Failure failure);

private:
    JarvoSmartCameraStorage(std::shared_ptr<JarvoSmartCameraDPManager> dp, Points points);
    void poll();
    void finish(std::optional<NSError> error);

    std::shared_ptr<JarvoSmartCameraDPManager> m_dp;
    Points m_points;
    Success m_formatSuccess;
    Failure m_formatFailure;
    Progress m_formatProgress;
    bool m_formatting { false };
    std::shared_ptr<NSTimer> m_timer;
};
