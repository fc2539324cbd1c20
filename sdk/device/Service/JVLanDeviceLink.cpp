/*
 * Keeps one process-wide LAN link behind a mutex and answers with a built-in unlinked one while
 * none is installed, so current() never returns null. Callers get a shared pointer: a link
 * replaced through install() stays alive until its last holder lets go.
 */
#include "sdk/device/Service/JVLanDeviceLink.h"

#include <mutex>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"

namespace {

// No LAN service: nothing is linked, and a send fails on the main queue.
class JVUnlinkedLan final : public JVLanDeviceLink {
public:
    bool isLinked(const std::string&) const override { return false; }
    double protocolVersion(const std::string&) const override { return 0; }
    void publish(const std::string&, const std::string&, const Value&, SuccessBlock, FailureBlock failure) override
    {
        fail(std::move(failure));
    }
    void request(const std::string&, int, const Value&, RequestSuccess, FailureBlock failure) override
    {
        fail(std::move(failure));
    }

private:
    static void fail(FailureBlock failure)
    {
        // The failure is queued, not called in place, so a caller sees it only after its own
        // publish or request has returned.
        DispatchQueue::main()->async([failure = std::move(failure)] {
            if (failure)
                failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "device not linked on the local network"));
        });
    }
};

std::mutex g_lock;
std::shared_ptr<JVLanDeviceLink>& g_link()
{
    // Allocated once and never deleted, so it stays valid during static destruction at exit.
    static auto& held = *new std::shared_ptr<JVLanDeviceLink>();
    return held;
}

} // namespace

std::shared_ptr<JVLanDeviceLink> JVLanDeviceLink::current()
{
    static const auto& unlinked = *new auto(std::make_shared<JVUnlinkedLan>());
    std::lock_guard l(g_lock);
    return g_link() ? g_link() : unlinked;
}

void JVLanDeviceLink::install(std::shared_ptr<JVLanDeviceLink> link)
{
    std::lock_guard l(g_lock);
    g_link() = std::move(link);
}
