/*
 * Sends the login module's requests. Account calls go to the shared JarvoSmartUser with their
 * arguments and callbacks passed on, and the two QR calls go through requestWithApiName. Social
 * login is the exception and runs in two stages: a provider first yields a credential, which
 * JarvoSmartUser then exchanges for a login. Apple has its own controller for the first stage,
 * while the other types use the registered social service.
 */
#include "features/account/login/JVLoginModuleRequestBiz.h"

#include "features/account/login/JVLoginModuleAppleAuthorizationController.h"
#include "features/account/login/JVSocialLoginProtocol.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVModule.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/country/JXCountryService.h"

JV_REGISTER_CLASS(JVLoginModuleRequestBiz);

namespace {

std::shared_ptr<JarvoSmartUser> user() { return JarvoSmartUser::sharedInstance(); }

// Used by the social logins, which get no country code from their caller; with no current country
// they send an empty string.
std::string currentCountryCode()
{
    auto country = JXCountryService::getCurrentCountryModel();
    return country ? country->countryCode : std::string();
}

} // namespace

void JVLoginModuleRequestBiz::regionListWithCountryCode(const std::string& countryCode, Regions success, Failure failure)
{
    user()->regionListWithCountryCode(countryCode, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::getAuthCodeWithUserName(const std::string& userName, const Region& region,
    const std::string& countryCode, long type, Done success, Failure failure)
{
    // The user object answers with a Value that Done has no place for, so the wrapper drops it. It
    // also tests the callback, because calling an empty std::function throws
    // std::bad_function_call.
    user()->sendVerifyCodeWithUserName(userName, region, countryCode, type,
        [success](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JVLoginModuleRequestBiz::verifyAuthCodeWithUserName(const std::string& userName, const Region& region,
    const std::string& countryCode, const std::string& code, long type, Valid success, Failure failure)
{
    user()->checkCodeWithUserName(userName, region, countryCode, code, type, std::move(success), std::move(failure));
}

// The loginWith methods take a verification code, the loginBy methods a password. The argument
// order differs too: the account comes first here and the country code first there. All are
// strings, so the compiler does not notice a swap.
void JVLoginModuleRequestBiz::loginWithEmail(const std::string& email, const std::string& countryCode,
    const std::string& code, Done success, Failure failure)
{
    user()->loginWithEmail(email, countryCode, code, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::loginWithMobile(const std::string& mobile, const std::string& countryCode,
    const std::string& code, Done success, Failure failure)
{
    user()->loginWithMobile(mobile, countryCode, code, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::loginByEmail(const std::string& countryCode, const std::string& email,
    const std::string& password, Done success, Failure failure)
{
    user()->loginByEmail(countryCode, email, password, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::loginByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& password, Done success, Failure failure)
{
    user()->loginByPhone(countryCode, phoneNumber, password, std::move(success), std::move(failure));
}

// Binding has its own request for a code instead of getAuthCodeWithUserName; mobileBinding then
// takes the country code, the number and the code.
void JVLoginModuleRequestBiz::sendBindVerifyCode(const std::string& countryCode, const std::string& phoneNumber,
    Done success, Failure failure)
{
    user()->sendBindVerifyCode(countryCode, phoneNumber, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::mobileBinding(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& code, Done success, Failure failure)
{
    user()->mobileBinding(countryCode, phoneNumber, code, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::registerWithUserName(const std::string& userName, const Region& region,
    const std::string& countryCode, const std::string& code, const std::string& password, Done success,
    Failure failure)
{
    user()->registerWithUserName(userName, region, countryCode, code, password, std::move(success), std::move(failure));
}

// In both reset methods the new password comes before the code, the reverse of
// registerWithUserName, and both are plain strings.
void JVLoginModuleRequestBiz::resetPasswordByEmail(const std::string& countryCode, const std::string& email,
    const std::string& newPassword, const std::string& code, Done success, Failure failure)
{
    user()->resetPasswordByEmail(countryCode, email, newPassword, code, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& newPassword, const std::string& code, Done success, Failure failure)
{
    user()->resetPasswordByPhone(countryCode, phoneNumber, newPassword, code, std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::switchUserRegion(const std::string& region, Done success, Failure failure)
{
    user()->switchUserRegion(region, std::move(success), std::move(failure));
}

// This and userInfoByToken send the same one-entry dictionary and differ only in the API name.
void JVLoginModuleRequestBiz::loginPadByQRcode(const std::string& token, Success success, Failure failure)
{
    requestWithApiName(kQRLoginApi, Value::dict({ { "token", token } }), "1.0", std::move(success), std::move(failure));
}

void JVLoginModuleRequestBiz::userInfoByToken(const std::string& token, Success success, Failure failure)
{
    requestWithApiName(kQRInfoApi, Value::dict({ { "token", token } }), "1.0", std::move(success), std::move(failure));
}

// Parts the model does not carry are left out instead of being sent as empty entries. E-mail and
// name are optional because Apple supplies them only on the first authorisation.
Value JVLoginModuleRequestBiz::appleExtraInfo(const JVAppleIdAuthorizationModel& model)
{
    Value extra = Value(Value::Dictionary {});
    if (!model.userIdentifier.empty())
        extra.set("userIdentifier", model.userIdentifier);
    if (model.email)
        extra.set("email", *model.email);
    if (model.fullName) {
        std::string name;
        // Joins the family name and the given name, in that order, with a space only between two
        // non-empty parts: "Li" and "Wei" give "Li Wei", while "Wei" alone gets no leading space.
        for (const auto& part : { model.fullName->familyName, model.fullName->givenName })
            if (part && !part->empty())
                name += (name.empty() ? "" : " ") + *part;
        // With both parts missing or empty neither name key is set; otherwise both carry the same
        // text.
        if (!name.empty()) {
            extra.set("nickname", name);
            extra.set("snsNickname", name);
        }
    }
    return extra;
}

void JVLoginModuleRequestBiz::loginWithSocialType(unsigned type, Done getTokenSuccess, Done loginSuccess,
    std::function<void(const std::optional<NSError>&)> failure)
{
    // Type 9 takes the Apple path only while a provider exists; otherwise it goes on to the social
    // service like the other types.
    if (type == 9 && JVAppleAuthorizationProvider::current()) {
        JVLoginModuleAppleAuthorizationController::sharedInstance()->handleAppleIDVerificationWithSuccess(
            [loginSuccess, failure](const JVAppleIdAuthorizationModel& model) {
                JVLOG(1, "JVLoginModuleBizKit", "%s", model.description().c_str());
                // The second stage starts only once Apple has answered, and the country is read at
                // that moment. The error is wrapped because the user object reports a plain
                // NSError while the caller's callback takes an optional one; the controller's own
                // failures may be nil and go straight to it.
                user()->loginByAuth2WithType(std::string("ap"), currentCountryCode(), model.identityToken,
                    appleExtraInfo(model), loginSuccess, [failure](const NSError& e) {
                        if (failure)
                            failure(e);
                    });
            },
            failure);
        return;
    }
    auto social = JVModule::serviceOfProtocol<JVSocialLoginProtocol>();
    if (!social)
        return;
    // Both stages share this adapter, so a provider error and a refused exchange reach the caller
    // through one callback. It captures a copy because the answers can arrive after this method
    // has returned.
    auto failed = [failure](const NSError& e) {
        if (failure)
            failure(e);
    };
    social->loginAction(type,
        [type, getTokenSuccess, loginSuccess, failed](const JXSocialLoginModel& result) {
            // Marks the end of the provider's stage; the login itself is still to come and reports
            // through loginSuccess or failed.
            if (getTokenSuccess)
                getTokenSuccess();
            std::string country = currentCountryCode();
            // Each service needs different parts of the result: type 0 the code, 2 the user id and
            // token, 5 the token alone, 6 the token and its secret. A missing part is sent as an
            // empty string and does not stop the request.
            switch (type) {
            case 0:
                user()->loginByWechat(country, result.code().value_or(""), loginSuccess, failed);
                break;
            case 2:
                user()->loginByQQ(country, result.userId().value_or(""), result.accessToken().value_or(""), loginSuccess, failed);
                break;
            case 5:
                user()->loginByFacebook(country, result.accessToken().value_or(""), loginSuccess, failed);
                break;
            case 6:
                user()->loginByTwitter(country, result.accessToken().value_or(""), result.accessTokenSecret().value_or(""),
                    loginSuccess, failed);
                break;
            default:
                break;
            }
        },
        failed);
}
