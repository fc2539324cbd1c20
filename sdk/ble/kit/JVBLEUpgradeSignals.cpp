#include "sdk/ble/kit/JVBLEUpgradeSignals.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/WorkerActivity.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Service/JVNotificationObject.h"

void jvBLEUpgradeProgress(const std::string& uuid, int percent)
{
    NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLEUpgradeProgress,
        JVNotificationPayload::make(Value(std::int64_t(percent))), Value::dict({ { "uuid", uuid } }));
}

void jvBLEUpgradeKeepAwake(bool on)
{
    DispatchQueue::main()->async([on] {
        if (auto app = UIApplication::sharedApplication())
            app->setIdleTimerDisabled(on);
    });
}

namespace {

constexpr double kUpgradeEndLook = 1.0;

void upgradeEndLook(const std::string& uuid, const std::function<bool()>& gone, double left,
    const std::function<void(int)>& done)
{
    int status = JVBLEStatusService::sharedInstance()->getOTAStatus(uuid);
    if (status == 2 || status == 3)
        return done(status);
    if (gone && gone())
        return done(3);
    if (left <= 0)
        return done(0);
    DispatchQueue::main()->after(kUpgradeEndLook, [uuid, gone, left, done] {
        upgradeEndLook(uuid, gone, left - kUpgradeEndLook, done);
    });
}

} // namespace

void jvBLEUpgradeAwaitEnd(const std::string& uuid, std::function<bool()> gone, double bound,
    std::function<void(int status)> done)
{
    DispatchQueue::main()->async([uuid, gone = std::move(gone), bound, done = std::move(done)] {
        upgradeEndLook(uuid, gone, bound, done);
    });
}

int jvBLEUpgradeEndWithin(const std::string& uuid, std::function<bool()> gone, double bound)
{
    auto answer = std::make_shared<std::promise<int>>();
    auto future = answer->get_future();
    jvBLEUpgradeAwaitEnd(uuid, std::move(gone), bound, [answer](int status) { answer->set_value(status); });
    WorkerActivity::Waiting waiting;
    // The bound runs on the platform's clock; this only guards a main queue that stalls.
    if (future.wait_for(std::chrono::duration<double>(bound * 4 + 5)) != std::future_status::ready)
        return 0;
    return future.get();
}

std::optional<Bytes> jvBLEAnswerWithin(double seconds, const JVBLEAnswerSend& send)
{
    auto answer = std::make_shared<std::promise<std::optional<Bytes>>>();
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto settle = [answer, once](std::optional<Bytes> value) {
        if (!once->exchange(true))
            answer->set_value(std::move(value));
    };
    auto future = answer->get_future();
    send([settle](const Bytes& a) { settle(a); }, [settle](const NSError&) { settle(std::nullopt); });
    WorkerActivity::Waiting waiting;
    if (future.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}
