/*
 * Waits for a device's report after a command and shows a message when none comes. The observer is
 * registered before expect returns, so expect has to be called before the publish. The returned
 * call then ends the watch on false, or on true starts the timer that ends it and reads the
 * result. Both sides share one Watch, whose flag is set by the observer and never reset.
 */
#include "features/home/actions/JVDeviceAnswerWatch.h"

#include <atomic>
#include <memory>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JXProgressUtils.h"

namespace JVDeviceAnswerWatch {

std::function<void(bool sent)> expect(const std::string& devId, const std::string& name,
    std::function<bool(const Value& dps)> answers)
{
    struct Watch {
        std::atomic<bool> answered { false };
        NSNotificationCenter::Token token { 0 };
    };
    auto watch = std::make_shared<Watch>();
    // The observer's lambda holds the watch by raw pointer and does not keep it alive; the
    // returned call and its timer do.
    watch->token = NSNotificationCenter::defaultCenter().addObserver(watch, kNotificationDeviceDpsUpdate,
        [raw = watch.get(), devId, answers = std::move(answers)](const NSNotification& note) {
            Value info = JVNotificationPayload::valueOf(note);
            if (info["devId"].stringValue() == devId && answers && answers(info["dps"]))
                raw->answered = true;
        });
    return [watch, name](bool sent) {
        if (!sent) {
            NSNotificationCenter::defaultCenter().removeObserver(watch->token);
            return;
        }
        // A report that arrived before the send was confirmed counts too, as the flag may already
        // be set here.
        DispatchQueue::main()->after(kAnswerSeconds, [watch, name] {
            NSNotificationCenter::defaultCenter().removeObserver(watch->token);
            if (watch->answered)
                return;
            std::string text = jv_localized("jv_device_no_answer");
            if (auto at = text.find("%@"); at != std::string::npos)
                text = text.substr(0, at) + name + text.substr(at + 2);
            JXProgressUtils::showError(text);
        });
    };
}

} // namespace JVDeviceAnswerWatch
