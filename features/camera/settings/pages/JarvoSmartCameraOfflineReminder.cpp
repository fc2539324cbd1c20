/*
 * Reads and switches a camera's offline reminder through chained cloud requests, the second sent
 * only after the first has answered. Both public methods go through reminderCall, and m_shown and
 * m_enabled keep the last known state between them.
 */
#include "features/camera/settings/pages/JarvoSmartCameraOfflineReminder.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

using ReminderAnswer = std::function<void(const Value&)>;

// One call on its own request object, which lives until it answers.
void reminderCall(const std::string& api, const Value& params, ReminderAnswer done,
    JarvoSmartCameraOfflineReminder::Failure failed)
{
    // Both callbacks capture the request, which would otherwise be released when this function
    // returns. done is called unchecked and must not be empty; failed may be.
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(api, params, "1.0",
        [request, done](const Value& result) { done(result); },
        [request, failed](const NSError& error) {
            if (failed)
                failed(error);
        });
}

} // namespace

std::shared_ptr<JarvoSmartCameraOfflineReminder> JarvoSmartCameraOfflineReminder::make(std::string devId)
{
    return std::make_shared<JarvoSmartCameraOfflineReminder>(std::move(devId));
}

JarvoSmartCameraOfflineReminder::JarvoSmartCameraOfflineReminder(std::string devId)
    : m_devId(std::move(devId))
{
}

void JarvoSmartCameraOfflineReminder::loadSupport(Support done, Failure failed)
{
    // Keeps the object alive until the answers arrive. It must already be owned by a shared_ptr,
    // as make ensures, or shared_from_this throws.
    auto self = shared_from_this();
    reminderCall("jarvo.m.linkage.dynamic.configuration", Value::dict({ { "entityType", 1 }, { "entityId", m_devId } }),
        [self, done, failed](const Value& result) {
            if (result.isDictionary())
                self->m_shown = jv_bool(result["offlineReminder"]);
            // Without support the second request is skipped and the last known switch state is
            // reported.
            if (!self->m_shown) {
                if (done)
                    done(false, self->m_enabled);
                return;
            }
            reminderCall("jarvo.m.linkage.quick.function.list",
                Value::dict({ { "devId", self->m_devId }, { "functionType", 2 } }),
                [self, done](const Value& list) {
                    // Only the first entry counts; an empty list leaves m_enabled unchanged.
                    if (!list.arrayValue().empty())
                        self->m_enabled = jv_bool(list[0]["enabled"]);
                    if (done)
                        done(true, self->m_enabled);
                },
                failed);
        },
        failed);
}

void JarvoSmartCameraOfflineReminder::setEnabled(bool enable, Switched done, Failure failed)
{
    auto self = shared_from_this();
    // The texts are fetched before switching, so a failure here leaves the switch untouched.
    reminderCall("jarvo.m.client.conf.get", Value::Dictionary {},
        [self, enable, done, failed](const Value& texts) {
            if (!texts.isDictionary()) {
                if (failed)
                    failed(NSError(kErrorDomain, kErrorNoReminderText, "the reminder texts are not a dictionary"));
                return;
            }
            std::optional<std::string> text = jv_string(texts["offlineSwitchRemind"]);
            reminderCall("jarvo.m.linkage.quick.function.switch",
                Value::dict({ { "enable", enable }, { "devId", self->m_devId }, { "dpId", 0 }, { "functionType", 2 } }),
                [self, enable, text, done](const Value&) {
                    // Updated only once the cloud accepts, so after a failure isEnabled still
                    // gives the old state.
                    self->m_enabled = enable;
                    if (done)
                        done(enable ? text : std::nullopt);
                },
                failed);
        },
        failed);
}
