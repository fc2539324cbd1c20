#pragma once
// JVAppleAuthorizationProvider: the platform's Sign in with Apple sheet,
// behind an interface. This system has no Apple identity service, so no
// provider is installed and the login screen shows no Apple button; tests
// install one that answers like the system would.
//
//   JVAppleAuthorizationProvider::setCurrent(provider);
//   if (JVAppleAuthorizationProvider::current()) ... offer the button
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/account/login/JVAppleIdAuthorizationModel.h"

// One credential as the system hands it over.
struct JVAppleIdCredential {
    std::string user;
    std::string identityToken;
    std::string authorizationCode;
    long realUserStatus { 0 };
    std::optional<std::string> email;
    std::optional<JVPersonNameComponents> fullName;
};

class JVAppleAuthorizationProvider {
public:
    // Error codes of the system's authorisation errors.
    static constexpr long kErrorUnknown = 1000;
    static constexpr long kErrorCanceled = 1001;
    static constexpr long kErrorInvalidResponse = 1002;
    static constexpr long kErrorNotHandled = 1003;
    static constexpr long kErrorFailed = 1004;

    virtual ~JVAppleAuthorizationProvider() = default;

    // Asks for the full name and the e-mail; answers exactly one of the two
    // blocks, on the main queue.
    virtual void requestAuthorization(std::function<void(const JVAppleIdCredential&)> completed,
        std::function<void(long errorCode)> failed) = 0;

    static std::shared_ptr<JVAppleAuthorizationProvider> current();
    static void setCurrent(std::shared_ptr<JVAppleAuthorizationProvider> provider);
};
