#pragma once
// JarvoSocketLogService: collects the LAN channel's analytics records and
// posts them as one "JarvoSmartAPMEventNotification" per batch: at the 20th
// record, when the app enters the background and when it is about to end.
// Each record is posted once; nothing is written to disk.
//
//   JarvoSocketLogService::sharedInstance()->putAPMSocketService(record);
//
// Thread-safety: every call is safe from any thread; the notification is
// posted on the main queue.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "sdk/base/lan/JarvoAPMSocketModel.h"

class JarvoSocketLogService : public NSObject {
    JV_CLASS(JarvoSocketLogService, NSObject)
public:
    static constexpr std::size_t kBatchSize = 20;
    static constexpr const char* kBatchEvent = "434c7b14927d007a7423cda997e11a27";

    static std::shared_ptr<JarvoSocketLogService> sharedInstance();
    // A service of its own, observing the app like the shared one (tests).
    static std::shared_ptr<JarvoSocketLogService> create();

    // Drops records of type 0 and records without a gateway id.
    void putAPMSocketService(const JarvoAPMSocketModel& record);
    void sendAPMsWithMessage(const JarvoAPMSocketModel& record);
    void sendApms();
    std::size_t bufferedCount() const;

    JarvoSocketLogService() = default;

private:
    void observeApplication();

    mutable std::mutex m_lock;
    std::vector<JarvoAPMSocketModel> m_apmEvents;
};
