/*
 * Holds the callers waiting under each key and settles them with success or an error. Callers are
 * moved out of the map under the lock and answered after it is released, so whichever thread takes
 * them first is the only one to answer them. A key can hold several callers, who all share one
 * answer.
 */
#include "sdk/camera/kit/camera/JarvoSmartCameraPending.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"

// A code not listed here gets the "unsupported" text, but the error still carries the code passed
// in.
NSError JarvoSmartCameraPending::reasonError(long code)
{
    // The page shows this text as it is: a sentence of the user's language.
    const char* key = code == kSuperseded ? "ipc_errmsg_request_replaced"
        : code == kStopped                ? "ipc_errmsg_request_stopped"
        : code == kDisconnected           ? "ipc_errmsg_request_disconnected"
        : code == kNotInThisMode          ? "ipc_errmsg_request_wrong_mode"
        : code == kIncompleteSlice        ? "ipc_errmsg_request_incomplete_slice"
        : code == kNotPaused              ? "ipc_errmsg_request_not_paused"
        : code == kOtherRecording         ? "ipc_errmsg_request_other_recording"
                                          : "ipc_errmsg_request_unsupported";
    return NSError::errorWithDomain(JarvoSmartCameraErrorDomain, code, jv_localized(key));
}

void JarvoSmartCameraPending::answer(std::vector<Caller> callers, std::optional<NSError> error)
{
    if (callers.empty())
        return;
    // Always queued, even from the main thread, so a block never runs inside the call that settles
    // it. One task answers the whole list in the order the callers joined.
    DispatchQueue::main()->async([callers = std::move(callers), error] {
        for (const auto& c : callers) {
            if (error) {
                if (c.failure)
                    c.failure(*error);
            } else if (c.success) {
                c.success();
            }
        }
    });
}

// Erasing the entry makes a second answer for the same key harmless: it finds no callers, and
// answer() returns at once.
std::vector<JarvoSmartCameraPending::Caller> JarvoSmartCameraPending::take(const std::string& key)
{
    std::lock_guard guard(m_lock);
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return {};
    auto callers = std::move(found->second);
    m_entries.erase(found);
    return callers;
}

void JarvoSmartCameraPending::set(const std::string& key, Success success, Failure failure)
{
    std::vector<Caller> replaced;
    {
        std::lock_guard guard(m_lock);
        auto& entry = m_entries[key];
        // The new caller is in place before the old ones are answered. Two callers joined under
        // this key would both get kSuperseded; a new key starts with an empty list, so nobody is
        // told.
        replaced = std::exchange(entry, { Caller { std::move(success), std::move(failure) } });
    }
    answer(std::move(replaced), reasonError(kSuperseded));
}

void JarvoSmartCameraPending::join(const std::string& key, Success success, Failure failure)
{
    std::lock_guard guard(m_lock);
    m_entries[key].push_back(Caller { std::move(success), std::move(failure) });
}

bool JarvoSmartCameraPending::has(const std::string& key) const
{
    std::lock_guard guard(m_lock);
    return m_entries.count(key) != 0;
}

void JarvoSmartCameraPending::succeed(const std::string& key)
{
    answer(take(key), std::nullopt);
}

void JarvoSmartCameraPending::fail(const std::string& key, const NSError& error)
{
    answer(take(key), error);
}

void JarvoSmartCameraPending::failPrefix(const std::string& prefix, const NSError& error)
{
    std::vector<Caller> callers;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->first.starts_with(prefix)) {
                for (auto& c : it->second)
                    callers.push_back(std::move(c));
                // erase() returns the next entry; incrementing the erased iterator would be
                // undefined.
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    answer(std::move(callers), error);
}

void JarvoSmartCameraPending::drop(const std::string& key, long reason)
{
    answer(take(key), reasonError(reason));
}

void JarvoSmartCameraPending::dropAll(long reason)
{
    std::map<std::string, std::vector<Caller>> all;
    {
        std::lock_guard guard(m_lock);
        // The swap empties the map in one step, so a request registered afterwards is not dropped
        // with the old ones.
        all.swap(m_entries);
    }
    for (auto& [key, callers] : all)
        answer(std::move(callers), reasonError(reason));
}
