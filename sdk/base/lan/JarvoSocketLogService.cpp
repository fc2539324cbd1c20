/*
 * Buffers analytics records and posts them in batches as a notification on the main queue. A
 * record passes a filter, gets a time if it has none and joins the buffer; a full buffer or an app
 * notification then flushes it. The buffer is the one state shared between threads, and m_lock
 * guards it.
 */
#include "sdk/base/lan/JarvoSocketLogService.h"

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"

// Made by create() only: it observes the app from the start.
JV_REGISTER_ABSTRACT_CLASS(JarvoSocketLogService);

namespace {

constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kWillTerminate = "UIApplicationWillTerminateNotification";

} // namespace

std::shared_ptr<JarvoSocketLogService> JarvoSocketLogService::sharedInstance()
{
    // The pointer is deliberately not deleted, so the service still exists while the process shuts
    // down.
    static std::shared_ptr<JarvoSocketLogService>& instance = *new std::shared_ptr<JarvoSocketLogService>(create());
    return instance;
}

std::shared_ptr<JarvoSocketLogService> JarvoSocketLogService::create()
{
    auto service = std::make_shared<JarvoSocketLogService>();
    // Observing needs a shared owner of the object, which a constructor does not have yet.
    service->observeApplication();
    return service;
}

void JarvoSocketLogService::observeApplication()
{
    // Held weakly, so the registered block does not keep the service alive.
    std::weak_ptr<JarvoSocketLogService> weak = weakFromThis<JarvoSocketLogService>();
    auto flush = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->sendApms();
    };
    auto self = sharedFromThis<JarvoSocketLogService>();
    NSNotificationCenter::defaultCenter().addObserver(self, kDidEnterBackground, flush);
    NSNotificationCenter::defaultCenter().addObserver(self, kWillTerminate, flush);
}

void JarvoSocketLogService::putAPMSocketService(const JarvoAPMSocketModel& record)
{
    if (record.type() == 0 || record.devId().empty())
        return;
    JarvoAPMSocketModel stamped = record;
    if (stamped.time() == 0)
        stamped.setTime(Clock::current().wallNow());
    sendAPMsWithMessage(stamped);
}

void JarvoSocketLogService::sendAPMsWithMessage(const JarvoAPMSocketModel& record)
{
    bool full = false;
    {
        std::lock_guard lock(m_lock);
        m_apmEvents.push_back(record.copy());
        // Two threads may both add before either flushes; the first flush then takes 21 records at
        // once.
        full = m_apmEvents.size() >= kBatchSize;
    }
    // The lock is released by now. sendApms() takes the same mutex, which is not recursive.
    if (full)
        sendApms();
}

void JarvoSocketLogService::sendApms()
{
    std::vector<JarvoAPMSocketModel> batch;
    {
        std::lock_guard lock(m_lock);
        // The swap empties the buffer in one locked step, so of two flushes at the same time one
        // gets the records and the other returns at the empty check.
        batch.swap(m_apmEvents);
    }
    if (batch.empty())
        return;
    Value data = Value::array();
    for (const auto& record : batch)
        data.append(record.attributes());
    Value userInfo = Value::dict({ { "event", kBatchEvent }, { "attributes", Value::dict({ { "data", data } }) } });
    DispatchQueue::main()->async([userInfo] {
        NSNotificationCenter::defaultCenter().post(JarvoSmartAPMEventNotification, nullptr, userInfo);
    });
}

std::size_t JarvoSocketLogService::bufferedCount() const
{
    std::lock_guard lock(m_lock);
    return m_apmEvents.size();
}
