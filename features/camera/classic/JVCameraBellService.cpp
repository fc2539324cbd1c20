/*
 * Reads and writes a doorbell's chime settings through the small JVCameraDPWriting interface,
 * which DPManagerWriter maps onto the camera's DP manager. getBellInfo() answers at once from
 * current values. setBellTime() checks its input, sends one or two writes, and joins their answers
 * in a shared Group that reports a single result on the main queue.
 */
#include "features/camera/classic/JVCameraBellService.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"

namespace {

// Forwards each call to the manager it shares ownership of. The manager is used unchecked, so it
// must not be null; JVCameraDPWriterOf() sees to that.
class DPManagerWriter : public JVCameraDPWriting {
public:
    explicit DPManagerWriter(std::shared_ptr<JarvoSmartCameraDPManager> manager)
        : m_manager(std::move(manager))
    {
    }
    bool supportsDP(const std::string& dp) const override { return m_manager->isSupportDP(dp); }
    Value currentValue(const std::string& dp) const override { return m_manager->valueForDP(dp); }
    void write(const Value& value, const std::string& dp, std::function<void()> done,
        std::function<void(const NSError&)> failed) override
    {
        // The manager's answer value is dropped. done is called without a test, so a caller must
        // pass a real function, as setBellTime() does.
        m_manager->setValue_forDP(value, dp, [done](const Value&) { done(); }, failed);
    }

private:
    std::shared_ptr<JarvoSmartCameraDPManager> m_manager;
};

} // namespace

std::shared_ptr<JVCameraDPWriting> JVCameraDPWriterOf(std::shared_ptr<JarvoSmartCameraDPManager> manager)
{
    // No manager gives no writer, which setBellTime() then reports as "no camera".
    if (!manager)
        return nullptr;
    return std::make_shared<DPManagerWriter>(std::move(manager));
}

std::vector<std::string> JVCameraBellService::getBellList()
{
    // A row's index is its type less one: row 1, digital, is type 2.
    return { jv_localized("ipc_chime_type_mechanical"), jv_localized("ipc_chime_type_digital"),
        jv_localized("ipc_chime_type_without") };
}

void JVCameraBellService::getBellInfo(const JVCameraDPWriting& dps,
    const std::function<void(std::int64_t seconds, std::int64_t type)>& success, const std::function<void(const NSError&)>&) const
{
    std::int64_t type = dps.currentValue(JarvoSmartCameraBellModeDPName).intValue();
    std::int64_t seconds = dps.supportsDP(JarvoSmartCameraBellTimeDPName)
        ? dps.currentValue(JarvoSmartCameraBellTimeDPName).intValue()
        : kShortestRing;
    if (success)
        success(seconds, type);
}

void JVCameraBellService::setBellTime(std::int64_t seconds, std::int64_t mode, const std::shared_ptr<JVCameraDPWriting>& dps,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    // Refusals are posted to the main queue too, so the caller's failure block runs after
    // setBellTime() has returned, just as it does for a failed write.
    auto fail = [failure](NSError error) {
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
    };
    if (!dps)
        return fail(NSError(JVCameraBellErrorDomain, 1, "no camera"));
    if (mode < 1 || mode > 3)
        return fail(NSError(JVCameraBellErrorDomain, 2, "unknown chime type"));
    // The ring time counts only for type 2 on a camera with that DP. With mode 1 and seconds 0 the
    // time is neither checked nor written.
    bool withTime = mode == 2 && dps->supportsDP(JarvoSmartCameraBellTimeDPName);
    if (withTime && (seconds < kShortestRing || seconds > kLongestRing))
        return fail(NSError(JVCameraBellErrorDomain, 3, "ring time out of range"));
    struct Group {
        int outstanding { 0 };
        std::optional<NSError> error;
        std::function<void()> success;
        std::function<void(const NSError&)> failure;
        void leave()
        {
            // Each write must call this exactly once, whether it succeeded or failed; the last one
            // in delivers the result.
            if (--outstanding > 0)
                return;
            auto ok = std::move(success);
            auto ko = std::move(failure);
            auto e = error;
            DispatchQueue::main()->async([ok, ko, e] {
                if (!e && ok)
                    ok();
                else if (e && ko)
                    ko(*e);
            });
        }
    };
    auto group = std::make_shared<Group>();
    // Set before the first write, so a write that answers at once cannot finish the group early.
    // For 12 s and mode 2 it starts at 2, and 12 and then "2" are written.
    group->outstanding = withTime ? 2 : 1;
    group->success = std::move(success);
    group->failure = std::move(failure);
    auto failed = [group](const NSError& e) {
        // The first error is the one reported. The other write still runs and is waited for, so a
        // failure can leave one of the two settings changed.
        if (!group->error)
            group->error = e;
        group->leave();
    };
    if (withTime)
        dps->write(Value(seconds), JarvoSmartCameraBellTimeDPName, [group] { group->leave(); }, failed);
    dps->write(Value(std::to_string(mode)), JarvoSmartCameraBellModeDPName, [group] { group->leave(); }, failed);
}
