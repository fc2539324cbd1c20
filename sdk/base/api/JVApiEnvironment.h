#pragma once
// JVApiEnvironment: what the API client needs from the rest of the SDK: the
// app's identity and endpoints, the SDK's settings, the session, the
// HTTP-DNS resolver and certificate pinning. The API folder only declares
// it; the SDK's entry object installs the implementation
// (JVSDKApiEnvironment), so the client depends on nothing above it and a
// test installs its own.
//
//   std::string sid = JVApiEnvironment::current()->sid();
//
//   auto previous = JVApiEnvironment::install(std::make_shared<FakeEnvironment>());
//   ...
//   JVApiEnvironment::install(previous);
//
// Every answer is read anew on every call. Before anything is installed,
// current() answers as an unconfigured SDK: empty texts, zeros, no session,
// no pinning, the default URL session.
//
// Thread-safety: install() and current() are safe from any thread; an
// implementation answers from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/Value.h"

class JVApiEnvironment {
public:
    virtual ~JVApiEnvironment() = default;

    static std::shared_ptr<JVApiEnvironment> current();
    // Returns the one installed before; nullptr goes back to the
    // unconfigured answers.
    static std::shared_ptr<JVApiEnvironment> install(std::shared_ptr<JVApiEnvironment> environment);

    virtual std::string appKey() const = 0;
    virtual std::string secretKey() const = 0;
    virtual std::string bundleIdForLog() const = 0;
    virtual bool isJarvoApp() const = 0;
    virtual double timeoutInterval() const = 0;
    virtual std::string apiBaseUrl() const = 0;
    virtual std::string speechBaseUrl() const = 0;

    virtual std::optional<std::string> channel() const = 0;
    virtual double latitude() const = 0;
    virtual double longitude() const = 0;
    virtual Value appRnVersion() const = 0;
    virtual std::optional<std::string> deviceId() const = 0;
    virtual bool debugMode() const = 0;
    virtual std::int64_t env() const = 0;

    // Empty when signed out.
    virtual std::string sid() const = 0;
    virtual std::string ecode() const = 0;
    virtual void clearSession() = 0;

    virtual std::optional<std::string> addressForHost(std::string_view hostOrUrl) = 0;
    virtual bool isDegraded(std::string_view host) const = 0;
    virtual void degrade(std::string_view host) = 0;

    // Makes sure the pinning list is loaded.
    virtual void setUpPinning() = 0;
    virtual bool isLegal(const std::string& host, const NSURLServerTrust& trust) const = 0;

    // The SDK's session settings: time-out, extra authorities, host
    // addresses.
    virtual NSURLSessionConfiguration sessionConfiguration() const = 0;
};
