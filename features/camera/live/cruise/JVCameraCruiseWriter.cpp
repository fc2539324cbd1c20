#include "features/camera/live/cruise/JVCameraCruiseWriter.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

namespace JVCameraCruiseWriter {

namespace {
void step(std::weak_ptr<JarvoSmartCameraDPManager> weak, std::shared_ptr<std::vector<std::pair<std::string, Value>>> writes,
    std::size_t at, Done done)
{
    if (at >= writes->size()) {
        done(std::nullopt, std::nullopt);
        return;
    }
    auto dp = weak.lock();
    if (!dp) {
        done((*writes)[at].first, NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorAbandoned,
                                      jv_localized("ipc_errmsg_dp_abandoned")));
        return;
    }
    const auto& [id, value] = (*writes)[at];
    dp->setValue_forDP(value, id, [weak, writes, at, done](const Value&) { step(weak, writes, at + 1, done); },
        [writes, at, done](const NSError& error) { done((*writes)[at].first, error); });
}
} // namespace

void run(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, std::vector<std::pair<std::string, Value>> writes, Done done)
{
    auto list = std::make_shared<std::vector<std::pair<std::string, Value>>>(std::move(writes));
    if (list->empty() || !dp) {
        // Answers later, as a write would. Without a camera the first write
        // is the one that failed, so the sheet says so instead of closing.
        std::optional<std::string> failed = list->empty() ? std::nullopt : std::optional(list->front().first);
        DispatchQueue::main()->async([done, failed] {
            done(failed, failed ? std::optional(NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain,
                                    JarvoSmartCameraDPErrorNoDevice, jv_localized("ipc_errmsg_dp_no_device")))
                                : std::nullopt);
        });
        return;
    }
    step(dp, list, 0, std::move(done));
}

} // namespace JVCameraCruiseWriter
