#include "sdk/base/account/JVUserService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/base/account/JVPasswordCipher.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JVUserService);

std::function<void(const Value&)> JVUserService::done(Done success)
{
    return [success = std::move(success)](const Value&) {
        if (success)
            success();
    };
}


namespace {

void setCountryCode(const std::string& countryCode)
{
    JVEnvConfig::sharedInstance()->setCountryCode(countryCode);
}

std::function<void(const Value&)> passOn(JarvoSmartRequest::Success success)
{
    return [success = std::move(success)](const Value& result) {
        if (success)
            success(result);
    };
}

// "server" only when a region is given (`requireLength`: and not empty).
void addServer(Value& params, const std::optional<std::string>& region, bool requireLength)
{
    if (region && (!requireLength || !region->empty()))
        params.set("server", *region);
}

void deliverToken(const JVUserService::TokenSuccess& success, const Value& result,
    const std::string& password, JVPasswordCipher::Padding padding)
{
    std::string key = result["pbKey"].stringValue();
    auto encrypted = JVPasswordCipher::encrypt(password, key, padding);
    if (success)
        success(encrypted, key, result["token"].stringValue());
}

} // namespace

Value JVUserService::options()
{
    return Value::dict({ { "group", 1 } });
}

void JVUserService::send(const std::string& api, const std::string& version, const Value& params,
    std::function<void(const Value&)> then, Failure failure)
{
    requestWithApiName(api, params, version, std::move(then), std::move(failure));
}

bool JVUserService::replyHoldsSession(const Value& result)
{
    auto record = JarvoUser::fromValue(result);
    return record && !record->sid().empty() && !record->uid().empty();
}

void JVUserService::openSession(const std::string& api, const std::string& version, const Value& params,
    std::uint64_t source, Success success, Failure failure)
{
    send(api, version, params, [source, success = std::move(success), failure](const Value& result) {
        // A reply without a session signs nobody in: whatever was stored stays.
        if (!replyHoldsSession(result)) {
            if (failure)
                failure(systemError());
            return;
        }
        JarvoUser::resetWithUserInfo(result, source);
        if (success)
            success(result);
    }, failure);
}

void JVUserService::sendVerifyCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, std::int64_t type, Success success, Failure failure)
{
    setCountryCode(countryCode);
    Value params = Value::dict({ { "username", userName }, { "countryCode", countryCode }, { "codeType", type } });
    addServer(params, region, false);
    send("jarvo.m.user.username.code.get", "3.0", params, passOn(std::move(success)), std::move(failure));
}

void JVUserService::checkCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, const std::string& code, std::int64_t type, BoolSuccess success, Failure failure)
{
    setCountryCode(countryCode);
    Value params = Value::dict(
        { { "countryCode", countryCode }, { "username", userName }, { "code", code }, { "codeType", type } });
    addServer(params, region, false);
    send("jarvo.m.user.username.code.verify", "1.0", params, [success = std::move(success)](const Value& result) {
        if (success)
            success(jvsdk_toBool(result));
    }, std::move(failure));
}

void JVUserService::loginWithEmail(const std::string& email, const std::string& countryCode, const std::string& code,
    Done success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.email.code.login", "3.0",
        Value::dict({ { "countryCode", countryCode }, { "email", email }, { "code", code } }), kSourceEmail,
        done(std::move(success)), std::move(failure));
}

void JVUserService::loginWithMobile(const std::string& mobile, const std::string& countryCode, const std::string& code,
    Done success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.mobile.code.login", "3.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", mobile }, { "code", code } }), kSourceMobile,
        done(std::move(success)), std::move(failure));
}

void JVUserService::registerWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, const std::string& code, const std::string& encryptedPassword,
    const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    Value params = Value::dict({ { "countryCode", countryCode }, { "username", userName },
        { "passwd", encryptedPassword }, { "authCode", code }, { "token", token }, { "ifencrypt", 1 },
        { "options", options() } });
    addServer(params, region, false);
    openSession("jarvo.m.user.username.register", "3.0", params, kSourceMobile, std::move(success), std::move(failure));
}

void JVUserService::getUserPhoneCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
    Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.mobile.sendcode", "1.0", Value::dict({ { "countryCode", countryCode }, { "mobile", phoneNumber } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::getBindUserPhoneCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
    Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.bind.mobile.sendcode", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", phoneNumber } }), done(std::move(success)),
        std::move(failure));
}

void JVUserService::signIn(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
    Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.code.login", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", phoneNumber }, { "code", code }, { "options", options() } }),
        kSourceMobile, std::move(success), std::move(failure));
}

void JVUserService::mobileBinding(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& code, Done success, Failure failure)
{
    setCountryCode(countryCode);
    send("s.m.user.bind.mobile", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", phoneNumber }, { "code", code } }),
        [countryCode, phoneNumber, success = std::move(success)](const Value&) {
            if (auto user = JarvoUser::sharedInstance()) {
                user->setPhoneCode(countryCode);
                user->setMobile(countryCode + "-" + phoneNumber);
                JarvoUser::synchronize();
            }
            JVSDKNotification::jvsdk_postNotificationName("JXNotificationUpdateUserInfo");
            if (success)
                success();
        },
        std::move(failure));
}

void JVUserService::registerByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& password, const std::string& code, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.mobile.register", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", phoneNumber },
            { "passwd", JVPasswordCipher::md5Text(password) }, { "code", code }, { "options", options() } }),
        kSourceMobile, std::move(success), std::move(failure));
}

void JVUserService::resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& code, const std::string& newPassword, Done success, Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.mobile.passwd.reset", "1.0",
        Value::dict({ { "mobile", phoneNumber }, { "countryCode", countryCode }, { "code", code },
            { "newPasswd", JVPasswordCipher::md5Text(newPassword) } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::registerByEmail_email_password_code_token(const std::string& countryCode, const std::string& email,
    const std::string& encryptedPassword, const std::string& code, const std::string& token, Success success,
    Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.email.register", "2.0",
        Value::dict({ { "authCode", code }, { "countryCode", countryCode }, { "email", email },
            { "passwd", encryptedPassword }, { "token", token }, { "ifencrypt", 1 }, { "options", options() } }),
        kSourceEmail, std::move(success), std::move(failure));
}

void JVUserService::registerByEmail_email_password_token(const std::string& countryCode, const std::string& email,
    const std::string& encryptedPassword, const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.email.register", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "email", email }, { "passwd", encryptedPassword },
            { "token", token }, { "ifencrypt", 1 }, { "options", options() } }),
        kSourceEmail, std::move(success), std::move(failure));
}

void JVUserService::getUserCodeByEmail(const std::string& countryCode, const std::string& email, Done success,
    Failure failure)
{
    setCountryCode(countryCode);
    auto bundle = NSBundle::mainBundle();
    std::string title = bundle->localizedInfoDictionary()["CFBundleDisplayName"].stringValue();
    // An app that does not translate its name still has one for the mail.
    if (title.empty())
        title = bundle->infoDictionary()["CFBundleDisplayName"].stringValue();
    send("jarvo.m.user.email.code.send", "1.0",
        Value::dict({ { "email", email }, { "title", title }, { "countryCode", countryCode } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::getUserAuthCodeByEmail(const std::string& countryCode, const std::string& email, Done success,
    Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.email.auth.code", "1.0", Value::dict({ { "email", email }, { "countryCode", countryCode } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::resetPasswordByEmail(const std::string& countryCode, const std::string& email,
    const std::string& code, const std::string& newPassword, Done success, Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.email.password.reset", "1.0",
        Value::dict({ { "email", email }, { "emailCode", code }, { "newPasswd", JVPasswordCipher::md5Text(newPassword) },
            { "countryCode", countryCode } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::getUserNameToken(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, const std::string& password, TokenSuccess success, Failure failure)
{
    setCountryCode(countryCode);
    Value params = Value::dict({ { "username", userName }, { "countryCode", countryCode }, { "isUid", false } });
    addServer(params, region, true);
    send("jarvo.m.user.username.token.get", "2.0", params,
        [password, success = std::move(success)](const Value& result) {
            deliverToken(success, result, password, JVPasswordCipher::Padding::PKCS1);
        },
        std::move(failure));
}

void JVUserService::getUidToken(const std::string& countryCode, const std::string& uid, const std::string& password,
    TokenSuccess success, Failure failure)
{
    setCountryCode(countryCode);
    send("jarvo.m.user.uid.token.create", "1.0", Value::dict({ { "uid", uid }, { "countryCode", countryCode } }),
        [password, success = std::move(success)](const Value& result) {
            deliverToken(success, result, password, JVPasswordCipher::Padding::None);
        },
        std::move(failure));
}

void JVUserService::registerByUid(const std::string& uid, const std::string& encryptedPassword,
    const std::string& countryCode, const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.uid.register", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "uid", uid }, { "passwd", encryptedPassword }, { "token", token },
            { "ifencrypt", 1 }, { "options", options() } }),
        kSourceUid, std::move(success), std::move(failure));
}

void JVUserService::signInByUid(const std::string& uid, const std::string& encryptedPassword,
    const std::string& countryCode, const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.uid.password.login", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "uid", uid }, { "passwd", encryptedPassword }, { "token", token },
            { "ifencrypt", 1 }, { "options", options() } }),
        kSourceUid, std::move(success), std::move(failure));
}

void JVUserService::resetPasswordByUid(const std::string& uid, const std::string& encryptedPassword,
    const std::string& countryCode, const std::string& token, Done success, Failure failure)
{
    send("jarvo.m.user.uid.password.reset", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "uid", uid }, { "newPasswd", encryptedPassword },
            { "token", token }, { "ifencrypt", 1 } }),
        done(std::move(success)), std::move(failure));
}

void JVUserService::loginRegisterByPhone(const std::string& countryCode, const std::string& uid,
    const std::string& encryptedPassword, const std::string& token, bool createHome, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.uid.password.login.reg", "1.0",
        Value::dict({ { "countryCode", countryCode }, { "uid", uid }, { "passwd", encryptedPassword }, { "token", token },
            { "ifencrypt", 1 }, { "createGroup", createHome }, { "options", options() } }),
        kSourceMobile, std::move(success), std::move(failure));
}

void JVUserService::signInByPasswd(const std::string& countryCode, const std::string& account,
    const std::string& encryptedPassword, const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.mobile.passwd.login", "3.0",
        Value::dict({ { "countryCode", countryCode }, { "mobile", account }, { "passwd", encryptedPassword },
            { "token", token }, { "ifencrypt", 1 }, { "options", options() } }),
        kSourceMobile, std::move(success), std::move(failure));
}

void JVUserService::signInEmailByEmail(const std::string& countryCode, const std::string& email,
    const std::string& encryptedPassword, const std::string& token, Success success, Failure failure)
{
    setCountryCode(countryCode);
    openSession("jarvo.m.user.email.password.login", "3.0",
        Value::dict({ { "email", email }, { "passwd", encryptedPassword }, { "token", token }, { "ifencrypt", 1 },
            { "countryCode", countryCode }, { "options", options() } }),
        kSourceMobile, std::move(success), std::move(failure));
}
