/*
 * Registers the account calls that rest on a verification code. Codes go out through sendCode and
 * are mostly proved through checkCode, both of which work on a country code and an account name,
 * so the two requests must agree on them. Handlers that differ only in parameter names or version
 * come from the factories sender, codeLogin and codeReset; the others are written out in
 * registerInto. Accounts, passwords and sessions are touched only after the code has passed. Login
 * and registration finish by opening a session, a reset by ending the account's sessions.
 */
#include "tools/cloud/CloudCodeCalls.h"

#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

using namespace cloudaccount;

namespace {

// Only the form is tested: exactly 32 characters, digits or lower-case a to f. The same digest
// written with upper-case letters is refused.
bool isMd5Text(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

CloudReply sendCode(CloudCallContext& call, const std::string& name, int kind)
{
    // The request's own time is handed over, so the limit on frequent sending is judged by
    // call.now. The reply never carries the code.
    if (!call.cloud.verificationCodes().issue(call.params["countryCode"].stringValue(), name, call.now, kind))
        return CloudReply::error(kCodeTooOften, "a code was sent to this account a moment ago");
    return CloudReply::ok(true);
}

// Sends a code to the account name under `nameKey`.
CloudApiEntry sender(const char* nameKey, const char* version = "1.0", bool needsSession = false)
{
    // The handler keeps the nameKey pointer, not a copy of the text, and runs long after this
    // function has returned. Pass a string literal, here and in codeLogin and codeReset.
    return CloudApiEntry { { version }, needsSession, [nameKey](CloudCallContext& call) {
        std::string name = call.params[nameKey].stringValue();
        if (name.empty())
            return CloudReply::error(kParamError, "no account name");
        return sendCode(call, name, CloudVerificationCodes::kAny);
    } };
}

// The refusal of a malformed account name, or nullopt.
std::optional<CloudReply> illegalName(const std::string& name)
{
    // An "@" anywhere decides which rule and which error apply: a name such as "ann@" is judged as
    // an e-mail address, "12ab" as a mobile number.
    if (name.find('@') != std::string::npos)
        return isEmailName(name) ? std::nullopt
                                 : std::optional(CloudReply::error(kEmailIllegal, "the e-mail address is not valid"));
    // The explicit std::optional gives both arms of the conditional a common type, which
    // std::nullopt and a bare CloudReply lack.
    return isMobileName(name) ? std::nullopt
                              : std::optional(CloudReply::error(kMobileIllegal, "the mobile number is not valid"));
}

// An empty result means the code passed; otherwise the caller must return the reply it holds.
// Without a kind the check runs with kAny, while login and reset name their own.
std::optional<CloudReply> checkCode(CloudCallContext& call, const std::string& name, const char* codeKey,
    int kind = CloudVerificationCodes::kAny)
{
    auto check = call.cloud.verificationCodes().check(call.params["countryCode"].stringValue(), name,
        call.params[codeKey].stringValue(), call.now, kind);
    return codeFailure(check, name);
}

// Signs in the account named under `nameKey` with the code under "code".
CloudApiEntry codeLogin(const char* nameKey, const char* version)
{
    return CloudApiEntry { { version }, false, [nameKey](CloudCallContext& call) {
        std::string name = call.params[nameKey].stringValue();
        if (auto illegal = illegalName(name))
            return *illegal;
        if (auto failure = checkCode(call, name, "code", CloudVerificationCodes::kLogin))
            return *failure;
        // Looked up only after the code check, so "no such account" is answered only to a caller
        // whose code has passed.
        auto account = call.cloud.store().accountByName(call.params["countryCode"].stringValue(), name);
        if (!account)
            return CloudReply::error(kNotExists, "no such account");
        return openSession(call, *account);
    } };
}

// Sets a new password (its MD5 text under "newPasswd") after a code check;
// every session of the account ends.
CloudApiEntry codeReset(const char* nameKey, const char* codeKey)
{
    return CloudApiEntry { { "1.0" }, false, [nameKey, codeKey](CloudCallContext& call) {
        std::string name = call.params[nameKey].stringValue();
        std::string md5 = call.params["newPasswd"].stringValue();
        // Comes before the code check, so a malformed password is refused without the code being
        // tried.
        if (!isMd5Text(md5))
            return CloudReply::error(kParamError, "newPasswd is not an MD5 text");
        if (auto failure = checkCode(call, name, codeKey, CloudVerificationCodes::kReset))
            return *failure;
        auto account = call.cloud.store().accountByName(call.params["countryCode"].stringValue(), name);
        if (!account)
            return CloudReply::error(kNotExists, "no such account");
        if (!call.cloud.store().setPassword(account->uid, md5))
            return CloudReply::error("SYSTEM_ERROR", "the password could not be kept");
        // Sessions end only once the new password is stored; when setPassword fails, they stay as
        // they were.
        endSessionsOf(call.cloud, account->uid, "modifyPwd");
        return CloudReply::ok(true);
    } };
}

} // namespace

void CloudCodeCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.user.mobile.sendcode", sender("mobile"));
    cloud.registerApi("jarvo.m.user.bind.mobile.sendcode", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string mobile = call.params["mobile"].stringValue();
        if (!isMobileName(mobile))
            return CloudReply::error(kMobileIllegal, "the mobile number is not valid");
        auto owner = call.cloud.store().accountByName(call.params["countryCode"].stringValue(), mobile);
        // A number already bound to the caller's own account still gets a code; only one held by
        // another uid is refused.
        if (owner && owner->uid != call.session->uid)
            return CloudReply::error(kIsExists, "the number belongs to another account");
        return sendCode(call, mobile, CloudVerificationCodes::kAny);
    } });
    cloud.registerApi("jarvo.m.user.email.code.send", sender("email"));
    cloud.registerApi("jarvo.m.user.email.auth.code", sender("email"));
    // Codes by kind: a registration code only for a free name, a login or
    // reset code only for an existing account.
    cloud.registerApi("jarvo.m.user.username.code.get", CloudApiEntry { { "3.0" }, false, [](CloudCallContext& call) {
        std::string name = call.params["username"].stringValue();
        auto kind = call.params["codeType"].intValue();
        // The bounds are tested before the cast to int below, and the test relies on the kinds
        // being consecutive numbers: 1, 2 and 3 pass, 0 and 4 do not.
        if (kind < CloudVerificationCodes::kRegister || kind > CloudVerificationCodes::kReset)
            return CloudReply::error(kParamError, "codeType must be 1, 2 or 3");
        if (auto illegal = illegalName(name))
            return *illegal;
        // One look-up serves both rules: registering needs the name to be free, the other two
        // kinds need it to be taken.
        bool exists = call.cloud.store().accountByName(call.params["countryCode"].stringValue(), name).has_value();
        if (kind == CloudVerificationCodes::kRegister && exists)
            return CloudReply::error(kIsExists, "the account exists");
        if (kind != CloudVerificationCodes::kRegister && !exists)
            return CloudReply::error(kNotExists, "no such account");
        return sendCode(call, name, int(kind));
    } });

    cloud.registerApi("jarvo.m.user.username.code.verify", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        std::string name = call.params["username"].stringValue();
        // A check that passes keeps the code for the registration that follows.
        std::string countryCode = call.params["countryCode"].stringValue();
        // Calls check directly because checkCode has no parameter for the final false, the
        // argument that keeps the code usable.
        auto check = call.cloud.verificationCodes().check(countryCode, name, call.params["code"].stringValue(), call.now,
            int(call.params["codeType"].intValue()), false);
        if (auto failure = codeFailure(check, name))
            return *failure;
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.user.code.login", codeLogin("mobile", "1.0"));
    cloud.registerApi("jarvo.m.user.mobile.code.login", codeLogin("mobile", "3.0"));
    cloud.registerApi("jarvo.m.user.email.code.login", codeLogin("email", "3.0"));

    cloud.registerApi("jarvo.m.user.mobile.register", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        std::string mobile = call.params["mobile"].stringValue();
        std::string md5 = call.params["passwd"].stringValue();
        // Both parameters are settled before the code is tried, as in codeReset.
        if (mobile.empty() || !isMd5Text(md5))
            return CloudReply::error(kParamError, "a mobile number and the password's MD5 text are needed");
        if (auto failure = checkCode(call, mobile, "code"))
            return *failure;
        CloudAccount account;
        account.countryCode = call.params["countryCode"].stringValue();
        account.mobile = mobile;
        // There is no look-up beforehand: a failure of createAccount is what tells that the name
        // is taken.
        auto created = createAccount(call.cloud, account, md5);
        if (!created)
            return CloudReply::error(kIsExists, "the account exists");
        // The new account is signed in at once, so the client needs no separate login call.
        return openSession(call, *created);
    } });

    cloud.registerApi("jarvo.m.user.mobile.passwd.reset", codeReset("mobile", "code"));
    // The e-mail reset reads its code from "emailCode", the mobile one from "code".
    cloud.registerApi("jarvo.m.user.email.password.reset", codeReset("email", "emailCode"));

    cloud.registerApi("s.m.user.bind.mobile", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string mobile = call.params["mobile"].stringValue();
        // The code is checked against the number being bound, not the one the account holds now;
        // the account itself comes from the session.
        if (auto failure = checkCode(call, mobile, "code"))
            return *failure;
        // A session can outlast its account, hence the test. The account is read in full because
        // updateAccount gets the whole record, with only the mobile number changed.
        auto account = call.cloud.store().account(call.session->uid);
        if (!account)
            return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
        account->mobile = mobile;
        if (!call.cloud.store().updateAccount(*account))
            return CloudReply::error("SYSTEM_ERROR", "the account could not be kept");
        return CloudReply::ok(true);
    } });
}
