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
