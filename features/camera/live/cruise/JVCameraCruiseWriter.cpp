#include "features/camera/live/cruise/JVCameraCruiseWriter.h"

#include <optional>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

namespace JVCameraCruiseWriter {

namespace {
struct Outcomes {
    std::vector<std::string> dps;
    std::vector<std::optional<NSError>> errors;
    std::size_t pending { 0 };
    Done done;

    void finish(std::size_t at, std::optional<NSError> error)
    {
        errors[at] = std::move(error);
        if (--pending > 0)
            return;
        std::vector<Failure> failed;
        for (std::size_t i = 0; i < dps.size(); ++i)
            if (errors[i])
                failed.push_back({ dps[i], *errors[i] });
        auto end = std::move(done);
        done = nullptr;
        end(failed);
    }
};
} // namespace

void run(const std::shared_ptr<JarvoSmartCameraDPManager>& dp, std::vector<std::pair<std::string, Value>> writes, Done done)
{
    if (writes.empty() || !dp) {
        // Answers later, as a write would. Without a camera every write is
        // one that failed, so the sheet says so instead of closing quietly.
        std::vector<Failure> failed;
        for (const auto& write : writes)
            failed.push_back({ write.first, NSError::errorWithDomain(JarvoSmartCameraDPErrorDomain, JarvoSmartCameraDPErrorNoDevice,
                                                  jv_localized("ipc_errmsg_dp_no_device")) });
        DispatchQueue::main()->async([done = std::move(done), failed = std::move(failed)] { done(failed); });
        return;
    }
    auto outcomes = std::make_shared<Outcomes>();
    outcomes->pending = writes.size();
    outcomes->errors.resize(writes.size());
    outcomes->done = std::move(done);
    for (const auto& write : writes)
        outcomes->dps.push_back(write.first);
    // The DP manager ends every write in one of its blocks, also when it goes away.
    for (std::size_t i = 0; i < writes.size(); ++i)
        dp->setValue_forDP(writes[i].second, writes[i].first,
            [outcomes, i](const Value&) { outcomes->finish(i, std::nullopt); },
            [outcomes, i](const NSError& error) { outcomes->finish(i, error); });
}

} // namespace JVCameraCruiseWriter
