#include "sdk/ble/kit/JVBLEUpgradeSignals.h"

#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/AwaitedAnswer.h"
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
    auto answer = std::make_shared<AwaitedAnswer<int>>();
    jvBLEUpgradeAwaitEnd(uuid, std::move(gone), bound, [answer](int status) { answer->give(status); });
    // The bound runs on the platform's clock; this only guards a main queue that stalls.
    return answer->waitFor(bound * 4 + 5).value_or(0);
}

std::optional<Bytes> jvBLEAnswerWithin(double seconds, const JVBLEAnswerSend& send)
{
    auto answer = std::make_shared<AwaitedAnswer<std::optional<Bytes>>>();
    send([answer](const Bytes& a) { answer->give(a); }, [answer](const NSError&) { answer->give(std::nullopt); });
    return answer->waitFor(seconds).value_or(std::nullopt);
}

const char* jvBLEFileInfoAckReason(int state)
{
    switch (state) {
    case 1:
        return "File information check fail";
    case 2:
        return "the device's pid is not same as the file";
    case 3:
        return "Software version is lower than the current version";
    case 4:
        return "The file size over equipment store";
    default:
        return "other";
    }
}
