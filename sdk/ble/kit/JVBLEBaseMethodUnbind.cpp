/*
 * Asks the cloud whether a device is bound, at most once at a time for each mark. The marks sit in
 * one process-wide set behind one lock, which is released before the request goes out. A mark is
 * set before asking, and the kind of answer decides whether it is removed or stays to block the
 * next question.
 */
#include <mutex>
#include <set>

#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"

namespace {

std::mutex g_unbindLock;
std::set<std::string>& unbindMarks()
{
    static std::set<std::string> marks;
    return marks;
}

} // namespace

bool JVBLEBaseMethod::hasUnbindDeviceFlag(const std::string& mark)
{
    std::lock_guard guard(g_unbindLock);
    return unbindMarks().contains(mark);
}

void JVBLEBaseMethod::removeUnbindDeviceFlag(const std::string& mark)
{
    std::lock_guard guard(g_unbindLock);
    unbindMarks().erase(mark);
}

void JVBLEBaseMethod::clearUnbindDeviceFlags()
{
    std::lock_guard guard(g_unbindLock);
    unbindMarks().clear();
}

void JVBLEBaseMethod::unbindDeviceHandle(const JVBLEAdvModel& adv, std::function<void()> success,
    std::function<void()> failure)
{
    auto user = JarvoSmartUser::sharedInstance();
    // User "u1", uuid "ab" and product "p" give "u1abp", so another account asks for itself. With
    // no user the mark is "abp".
    std::string mark = (user ? user->uid() : std::string()) + adv.uuid + adv.productId;
    {
        std::lock_guard guard(g_unbindLock);
        // Insert both tests and sets the mark, so of two simultaneous calls only one sends the
        // request.
        if (!unbindMarks().insert(mark).second) {
            if (failure)
                failure();
            return;
        }
    }
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.device.bind.status.get",
        Value::dict({ { "uuid", adv.uuid }, { "encryptValue", adv.productId } }), "1.0",
        [request, mark, success, failure](const Value& result) {
            // Only a plain "not bound" frees the device; anything else is
            // read as bound, so no one else's device is ever unbound.
            if (result.isBool() && !result.boolValue()) {
                // The mark goes before success runs, so the callback may ask again.
                removeUnbindDeviceFlag(mark);
                if (success)
                    success();
            } else if (failure) {
                failure();
            }
        },
        [request, mark, failure](const NSError& error) {
            // A refusal for lack of permission keeps the mark. Other errors, such as a lost
            // network, clear it so that a later call can retry.
            if (error.stringCode() != "PERMISSION_DENIED")
                removeUnbindDeviceFlag(mark);
            if (failure)
                failure();
        });
}
