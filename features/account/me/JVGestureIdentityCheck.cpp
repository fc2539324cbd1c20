/*
 * Checks the user's identity with the cloud, either by account password or by a code sent to a
 * mobile number. The password way needs two calls in order, because the key that encrypts the
 * password and the token sent along with it come from the first answer. Each way ends in the
 * caller's success or failure block, and either block may be left empty.
 */
#include "features/account/me/JVGestureIdentityCheck.h"

#include "sdk/base/account/JVPasswordCipher.h"
#include "sdk/base/account/JarvoSmartUser.h"

void JVGestureIdentityCheck::checkEmailPasswd(const std::string& password, Done success, Failure failure)
{
    auto user = JarvoSmartUser::sharedInstance();
    // A local copy for the first answer's block, which makes the second call through it and so
    // does not depend on this object still being there.
    auto request = m_request;
    request->requestWithApiName("jarvo.m.user.username.token.get",
        Value::dict({ { "username", user->uid() }, { "countryCode", user->countryCode() }, { "isUid", true } }), "2.0",
        [request, password, success, failure](const Value& result) {
            // The password is encrypted before it is put in a request; key and token are taken
            // from the same answer.
            auto encrypted = JVPasswordCipher::encrypt(password, result["pbKey"].stringValue(),
                JVPasswordCipher::Padding::PKCS1);
            // Without a usable key the second call is never made, and the caller gets a local
            // error, code 1501, through the same failure block as for a network error.
            if (!encrypted) {
                if (failure)
                    failure(NSError("JVGestureErrorDomain", 1501, "the cloud's key cannot be used"));
                return;
            }
            request->requestWithApiName("jarvo.m.user.password.check",
                Value::dict({ { "passwd", *encrypted }, { "token", result["token"].stringValue() }, { "ifencrypt", 1 } }),
                "1.0",
                [success](const Value&) {
                    if (success)
                        success();
                },
                [failure](const NSError& error) {
                    if (failure)
                        failure(error);
                });
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// One call is enough here: the cloud compares the code itself, and its answer's content is
// ignored, since arriving as a success is the result.
void JVGestureIdentityCheck::checkMobileCode(const std::string& countryCode, const std::string& mobile,
    const std::string& code, Done success, Failure failure)
{
    m_request->requestWithApiName("s.m.user.mobile.check.code",
        Value::dict({ { "countryCode", countryCode }, { "mobile", mobile }, { "code", code } }), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
