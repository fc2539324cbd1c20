/*
 * Runs an Apple sign-in through the installed provider and turns its answer into a model or an
 * error. The request is queued on the main queue, stores the caller's two callbacks in the shared
 * instance and leads to one of the two authorizationController methods. Name and e-mail are
 * written to the keychain under the user identifier when the credential has them, and read back
 * from there when it does not.
 */
#include "features/account/login/JVLoginModuleAppleAuthorizationController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"

namespace {

std::shared_ptr<JVAppleAuthorizationProvider>& installedProvider()
{
    // The pointer lives on the heap and is never destroyed, so code that runs during exit can
    // still reach it.
    static std::shared_ptr<JVAppleAuthorizationProvider>& provider = *new std::shared_ptr<JVAppleAuthorizationProvider>();
    return provider;
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

} // namespace

std::shared_ptr<JVAppleAuthorizationProvider> JVAppleAuthorizationProvider::current() { return installedProvider(); }

void JVAppleAuthorizationProvider::setCurrent(std::shared_ptr<JVAppleAuthorizationProvider> provider)
{
    installedProvider() = std::move(provider);
}

std::shared_ptr<JVLoginModuleAppleAuthorizationController> JVLoginModuleAppleAuthorizationController::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVLoginModuleAppleAuthorizationController>());
    return instance;
}

std::shared_ptr<JVLoginKeychain> JVLoginModuleAppleAuthorizationController::keychain()
{
    if (!m_keychain)
        m_keychain = std::make_shared<JVLoginKeychain>();
    return m_keychain;
}

void JVLoginModuleAppleAuthorizationController::handleAppleIDVerificationWithSuccess(Success success, Failure failure)
{
    // Holds the controller weakly, here and in both provider callbacks, so a pending request does
    // not keep it alive.
    DispatchQueue::main()->async([weak = weak_from_this(), success, failure] {
        auto self = weak.lock();
        if (!self)
            return;
        // There is room for one pair of callbacks: a second request replaces the first pair. They
        // are set before the provider is called, because it may answer at once.
        self->m_success = success;
        self->m_failure = failure;
        auto provider = JVAppleAuthorizationProvider::current();
        if (!provider)
            return;
        provider->requestAuthorization(
            [weak](const JVAppleIdCredential& credential) {
                if (auto me = weak.lock())
                    me->authorizationController_didCompleteWithAuthorization(credential);
            },
            [weak](long code) {
                if (auto me = weak.lock())
                    me->authorizationController_didCompleteWithError(code);
            });
    });
}

void JVLoginModuleAppleAuthorizationController::authorizationController_didCompleteWithAuthorization(
    const JVAppleIdCredential& credential)
{
    JVAppleIdAuthorizationModel model;
    model.identityToken = credential.identityToken;
    model.authorizationCode = credential.authorizationCode;
    model.userIdentifier = credential.user;
    model.userStatus = credential.realUserStatus;
    // A name object with both parts empty does not count as a name, so it cannot overwrite a kept
    // record with blanks.
    bool named = credential.fullName && (hasText(credential.fullName->givenName) || hasText(credential.fullName->familyName));
    // Either one is enough to write a new record. If a first sign-in brings both and the next
    // brings neither, the second takes the branch below and fills the model from the record.
    if (hasText(credential.email) || named) {
        model.email = credential.email;
        model.fullName = credential.fullName;
        Value record = Value(Value::Dictionary {});
        if (credential.email)
            record.set("email", *credential.email);
        if (credential.fullName)
            record.set("fullName", credential.fullName->toJSONObject());
        std::string json = record.toJSON(true);
        // Only this credential carries them: a lost write means a later sign-in cannot restore them.
        if (auto kept = keychain()->setData(Bytes(json.begin(), json.end()), kKeychainService, credential.user); !kept)
            JVLOG(2, "Login", "the Apple user's name and e-mail were not kept: %s (%ld)",
                kept.error().localizedDescription().c_str(), long(kept.error().code()));
    } else if (auto data = keychain()->dataForKey(kKeychainService, credential.user)) {
        // Each field is checked for its type, so a damaged record leaves fields unset and the
        // sign-in still succeeds.
        if (auto parsed = Value::fromJSON(std::string(data->begin(), data->end())); parsed && parsed->isDictionary()) {
            if ((*parsed)["email"].isString())
                model.email = (*parsed)["email"].stringValue();
            if ((*parsed)["fullName"].isDictionary())
                model.fullName = JVPersonNameComponents::fromJSONObject((*parsed)["fullName"]);
        }
    }
    if (m_success)
        m_success(model);
}

// Cancelling and failing share code 1501 and differ only in their text. Any other code leaves the
// error empty, so the failure callback must accept nullopt.
void JVLoginModuleAppleAuthorizationController::authorizationController_didCompleteWithError(long code)
{
    std::optional<NSError> error;
    if (code == JVAppleAuthorizationProvider::kErrorCanceled)
        error = jvsdk_errorWithErrorCode(1501, jv_localized("jv_authorize_cancel"));
    else if (code == 1 || (code >= JVAppleAuthorizationProvider::kErrorInvalidResponse && code <= JVAppleAuthorizationProvider::kErrorFailed))
        error = jvsdk_errorWithErrorCode(1501, jv_localized("jv_authorize_failed"));
    if (m_failure)
        m_failure(error);
}
