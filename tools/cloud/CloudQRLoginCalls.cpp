/*
 * Lets a device without a session sign in by showing a token that a signed-in phone confirms. The
 * waiting side creates a token and polls with it; the phone reads the application name and then
 * confirms with its own account. After that, the next poll collects the account and opens a
 * session for it. The token states live in the cloud's qrLogins object, and these handlers keep
 * none themselves.
 */
#include "tools/cloud/CloudQRLoginCalls.h"

#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

using namespace cloudaccount;

namespace {

constexpr const char* kTokenInvalid = "QR_TOKEN_INVALID";

// All refusals share one error code and differ only in their text, so a client cannot tell expired
// from used by the code. Outcomes without a case of their own read as not known.
CloudReply tokenRefused(CloudQRLogins::Outcome outcome)
{
    switch (outcome) {
    case CloudQRLogins::Outcome::Expired:
        return CloudReply::error(kTokenInvalid, "the QR code has expired");
    case CloudQRLogins::Outcome::Used:
        return CloudReply::error(kTokenInvalid, "the QR code was already used");
    default:
        return CloudReply::error(kTokenInvalid, "the QR code is not known");
    }
}

} // namespace

void CloudQRLoginCalls::registerInto(LocalCloud& cloud)
{
    // Creating and polling are registered without a session because the side waiting to sign in
    // has none yet; the other two calls act for the signed-in phone.
    cloud.registerApi("jarvo.m.user.qr.token.create", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        std::string name = call.params["applicationName"].stringValue();
        if (name.empty())
            return CloudReply::error(kParamError, "no applicationName");
        return CloudReply::ok(Value::dict({ { "token", call.cloud.qrLogins().issue(name, call.now) },
            { "expireTime", std::int64_t(CloudQRLogins::kLifetime) } }));
    } });

    cloud.registerApi("jarvo.m.user.qr.token.info", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        auto waiting = call.cloud.qrLogins().info(call.params["token"].stringValue(), call.now);
        if (!waiting)
            return tokenRefused(CloudQRLogins::Outcome::Unknown);
        return CloudReply::ok(Value::dict({ { "applicationName", waiting->applicationName } }));
    } });

    cloud.registerApi("jarvo.m.user.qr.token.login", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string token = call.params["token"].stringValue();
        if (token.empty())
            return CloudReply::error(kParamError, "no token");
        auto outcome = call.cloud.qrLogins().confirm(token, call.session->uid, call.now);
        if (outcome != CloudQRLogins::Outcome::Confirmed)
            return tokenRefused(outcome);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.user.qr.token.poll", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        std::string token = call.params["token"].stringValue();
        // A token that info still finds is waiting for the phone, so this must come before
        // collect; it is an ordinary answer, and the client polls again.
        if (call.cloud.qrLogins().info(token, call.now))
            return CloudReply::ok(Value::dict({ { "confirmed", false } }));
        auto uid = call.cloud.qrLogins().collect(token, call.now);
        if (!uid)
            return tokenRefused(CloudQRLogins::Outcome::Unknown);
        // The account is looked up afresh because the token yields only a uid, which may no longer
        // have a record.
        auto account = call.cloud.store().account(*uid);
        if (!account)
            return tokenRefused(CloudQRLogins::Outcome::Unknown);
        CloudReply session = openSession(call, *account);
        // A refusal from openSession is passed on unchanged, so the client sees its error and not
        // a token error.
        if (!session.success)
            return session;
        return CloudReply::ok(Value::dict({ { "confirmed", true }, { "session", session.result } }));
    } });
}
