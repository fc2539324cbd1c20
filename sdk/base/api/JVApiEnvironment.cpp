/*
 * Holds the process-wide JVApiEnvironment and a fallback for when none is installed. current()
 * looks in one mutex-guarded slot and hands out the installed object or a shared unconfigured one,
 * so it does not return null. install() exchanges the slot's content and gives back what was
 * there. Both hold the lock just for the pointer work, so the answers themselves are given outside
 * it.
 */
#include "sdk/base/api/JVApiEnvironment.h"

#include <mutex>

namespace {

// What an SDK that nobody configured answers.
class UnconfiguredEnvironment final : public JVApiEnvironment {
public:
    std::string appKey() const override { return {}; }
    std::string secretKey() const override { return {}; }
    std::string bundleIdForLog() const override { return {}; }
    bool isJarvoApp() const override { return false; }
    double timeoutInterval() const override { return 0; }
    std::string apiBaseUrl() const override { return {}; }
    std::string speechBaseUrl() const override { return {}; }
    std::optional<std::string> channel() const override { return std::nullopt; }
    double latitude() const override { return 0; }
    double longitude() const override { return 0; }
    Value appRnVersion() const override { return Value(); }
    std::optional<std::string> deviceId() const override { return std::nullopt; }
    bool debugMode() const override { return false; }
    std::int64_t env() const override { return 0; }
    std::string sid() const override { return {}; }
    std::string ecode() const override { return {}; }
    void clearSession() override { }
    std::optional<std::string> addressForHost(std::string_view) override { return std::nullopt; }
    bool isDegraded(std::string_view) const override { return false; }
    void degrade(std::string_view) override { }
    void setUpPinning() override { }
    bool isLegal(const std::string&, const NSURLServerTrust&) const override { return true; }
    NSURLSessionConfiguration sessionConfiguration() const override
    {
        return NSURLSessionConfiguration::defaultSessionConfiguration();
    }
};

struct Slot {
    std::mutex lock;
    std::shared_ptr<JVApiEnvironment> installed;
};

Slot& slot()
{
    // Allocated once and never destroyed, so a thread that still asks for the environment during
    // program exit finds a live mutex. The initialization of a local static is thread-safe in C++.
    static Slot& shared = *new Slot();
    return shared;
}

} // namespace

std::shared_ptr<JVApiEnvironment> JVApiEnvironment::current()
{
    {
        auto& s = slot();
        std::lock_guard lock(s.lock);
        // The caller gets its own shared_ptr, so an environment replaced a moment later stays
        // alive until the caller lets go of it.
        if (s.installed)
            return s.installed;
    }
    static const auto& unconfigured = *new auto(std::make_shared<UnconfiguredEnvironment>());
    return unconfigured;
}

std::shared_ptr<JVApiEnvironment> JVApiEnvironment::install(std::shared_ptr<JVApiEnvironment> environment)
{
    auto& s = slot();
    std::lock_guard lock(s.lock);
    // After the swap `environment` holds the previous object, or null the first time. Returning it
    // means its last reference is not dropped while the lock is held.
    std::swap(s.installed, environment);
    return environment;
}
