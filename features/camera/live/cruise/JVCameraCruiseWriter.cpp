#include "features/camera/live/cruise/JVCameraCruiseWriter.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

namespace JVCameraCruiseWriter {

namespace {
void step(std::weak_ptr<JarvoSmartCameraDPManager> weak, std::shared_ptr<std::vector<std::pair<std::string, Value>>> writes,
    std::size_t at, Done done)
{
    auto dp = weak.lock();
    if (!dp) {
        done(at < writes->size() ? std::optional((*writes)[at].first) : std::nullopt,
            NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorAbandoned, "the camera is gone"));
        return;
    }
    if (at >= writes->size()) {
        done(std::nullopt, std::nullopt);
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
        // Nothing to write answers later, as a write would.
        DispatchQueue::main()->async([done, dp] {
            done(std::nullopt, dp ? std::nullopt : std::optional(NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain,
                JarvoSmartCameraDPErrorNoDevice, "no camera")));
        });
        return;
    }
    step(dp, list, 0, std::move(done));
}

} // namespace JVCameraCruiseWriter
