#pragma once
// JVLoginModuleAppleAuthorizationController: runs Sign in with Apple
// through the platform's provider and hands the result over as a
// JVAppleIdAuthorizationModel. Apple gives the user's e-mail and name only
// on the first authorisation, so they are kept per Apple user in the
// keychain ("com.apple.jarvo", key = the user identifier, JSON
// {"email", "fullName"}) and filled in again when a later credential
// carries neither.
//
//   JVLoginModuleAppleAuthorizationController::sharedInstance()->handleAppleIDVerificationWithSuccess(
//       [](const JVAppleIdAuthorizationModel& m) { ... }, [](const std::optional<NSError>& e) { ... });
//
// Failures: cancelled -> 1501 "jv_authorize_cancel"; invalid response,
// not handled, failed -> 1501 "jv_authorize_failed"; anything else nil.
// Without a provider (this system) nothing runs.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "features/account/login/JVAppleAuthorizationProvider.h"
#include "platform/foundation/JVLoginKeychain.h"
#include "platform/foundation/NSError.h"

class JVLoginModuleAppleAuthorizationController : public std::enable_shared_from_this<JVLoginModuleAppleAuthorizationController> {
public:
    static constexpr const char* kKeychainService = "com.apple.jarvo";
    using Success = std::function<void(const JVAppleIdAuthorizationModel&)>;
    using Failure = std::function<void(const std::optional<NSError>&)>;

    static std::shared_ptr<JVLoginModuleAppleAuthorizationController> sharedInstance();

    void handleAppleIDVerificationWithSuccess(Success success, Failure failure);

    // The system's answers.
    void authorizationController_didCompleteWithAuthorization(const JVAppleIdCredential& credential);
    void authorizationController_didCompleteWithError(long code);

    // The store of the e-mail and name records (tests point it elsewhere).
    void setKeychain(std::shared_ptr<JVLoginKeychain> keychain) { m_keychain = std::move(keychain); }
    std::shared_ptr<JVLoginKeychain> keychain();

private:
    Success m_success;
    Failure m_failure;
    std::shared_ptr<JVLoginKeychain> m_keychain;
};
