#pragma once
// JVLogLibraryHost: what the log library needs from the layers above it.
//
// The log upload signs each file through the cloud request facade, names
// the app and the signed-in user in its alert and events, and reports each
// upload to the analytics service. Those live in the SDK, the OEM
// configuration and the module framework, which the foundation cannot see,
// so the app installs a host at start-up:
//
//   class AppLogHost : public JVLogLibraryHost {
//       void requestWithApiName(...) override { JarvoSmartRequest().requestWithApiName(...); }
//       std::string appKey() const override { return JVCustomConfig::sharedInstance()->jvAppKey(); }
//       ...
//   };
//   JVLogLibraryHost::install(std::make_shared<AppLogHost>());
//
// Without a host the alert shows empty values and an upload fails with
// kJVLogUploadNoHostError.
//
// Thread-safety: install() and installed() may be called from any thread;
// the library calls the host on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Value.h"

class JVLogLibraryHost {
public:
    using Success = std::function<void(const Value& result)>;
    using Failure = std::function<void(const NSError& error)>;

    virtual ~JVLogLibraryHost() = default;

    // One signed cloud API call with the common parameters
    // (JarvoSmartRequest); exactly one callback, on the main queue, the
    // success one with the reply's "result".
    virtual void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure) = 0;
    // JVCustomConfig.jvAppKey and JVCustomConfig.gitCommitHash.
    virtual std::string appKey() const = 0;
    virtual std::string gitCommitHash() const = 0;
    // JarvoSmartUser.uid and userName; nullopt when nobody is signed in.
    virtual std::optional<std::string> userId() const = 0;
    virtual std::optional<std::string> userName() const = 0;
    // event:attributes: of the analytics event service, when there is one.
    virtual void sendEvent(const std::string& eventId, const Value& attributes) = 0;
    // The session the files are PUT with.
    virtual std::shared_ptr<NSURLSession> uploadSession() const { return NSURLSession::sharedSession(); }
    // JarvoSmartSDK.env (0 daily, 1 prepare, 2 release), read by the
    // configuration hub; release without an SDK.
    virtual std::int64_t sdkEnvironment() const { return 2; }
    // JarvoSmartUser.regionCode; nullopt when nobody is signed in.
    virtual std::optional<std::string> regionCode() const { return std::nullopt; }

    static void install(std::shared_ptr<JVLogLibraryHost> host);
    static std::shared_ptr<JVLogLibraryHost> installed();
};
