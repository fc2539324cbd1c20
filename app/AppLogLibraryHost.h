#pragma once
// AppLogLibraryHost: what the foundation's log library, configuration hub
// and domain lookups ask of the app (JVLogLibraryHost), answered from the
// device SDK, the OEM configuration and the module framework:
//
//   - cloud calls go through the SDK's JarvoSmartRequest, signed with the
//     common parameters;
//   - the app key and commit come from JVCustomConfig;
//   - the user id, account name and region come from the SDK's signed-in
//     user (JarvoUser);
//   - events go to the analytics service when a module serves one
//     ("JarvoSmartAPMEventProtocol"), and are dropped otherwise;
//   - the environment is the SDK's (JarvoSmartSDK::env).
//
//   JVLogLibraryHost::install(std::make_shared<AppLogLibraryHost>());
//
// Thread-safety: every call is safe from any thread; request callbacks run
// on the main queue.

#include <memory>

#include "foundation/log/JVLogLibraryHost.h"

class JarvoSmartRequest;

class AppLogLibraryHost : public JVLogLibraryHost {
public:
    static constexpr const char* kEventServiceProtocol = "JarvoSmartAPMEventProtocol";

    AppLogLibraryHost();

    void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure) override;
    std::string appKey() const override;
    std::string gitCommitHash() const override;
    std::optional<std::string> userId() const override;
    std::optional<std::string> userName() const override;
    void sendEvent(const std::string& eventId, const Value& attributes) override;
    std::int64_t sdkEnvironment() const override;
    std::optional<std::string> regionCode() const override;
    // Log files go to the cloud's storage under the SDK's trust and host
    // addresses, as its API calls do.
    std::shared_ptr<NSURLSession> uploadSession() const override;

private:
    const std::shared_ptr<JarvoSmartRequest> m_request;
};
