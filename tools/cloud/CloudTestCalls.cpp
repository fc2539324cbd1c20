/*
 * Serves a test's requests to move the cloud's clock or read back the last verification code sent
 * to a name. handle() picks the handler by exact path and method; each checks its input before it
 * touches the cloud, and replies in one JSON shape for success and another for refusal.
 */
#include "tools/cloud/CloudTestCalls.h"

#include <cmath>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/CloudVerificationCodes.h"
#include "tools/cloud/LocalCloud.h"

namespace CloudTestCalls {

namespace {

CloudHttpReply answer(const Value& result)
{
    return CloudHttpReply::json(Value::dict({ { "success", true }, { "result", result } }).toJSON());
}

CloudHttpReply refusal(int status, const char* code, const char* message)
{
    return CloudHttpReply::json(
        Value::dict({ { "success", false }, { "errorCode", code }, { "errorMsg", message } }).toJSON(), status);
}

CloudHttpReply clock(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto body = Value::fromJSON(request.body);
    // A body that does not parse leaves an empty Value, which holds neither number and is refused
    // below.
    const Value& params = body ? *body : Value();
    bool advance = params["advance"].isNumber() && !params["advance"].isBool();
    bool skew = params["skew"].isNumber() && !params["skew"].isBool();
    double seconds = advance ? params["advance"].doubleValue() : params["skew"].doubleValue();
    // Equal flags mean both were given or neither.
    if (advance == skew || !std::isfinite(seconds))
        return refusal(400, "PARAM_ERROR", "give one number: \"advance\" or \"skew\"");
    // An advance adds to the skew in force, a skew replaces it: at 600, an advance of 60 gives
    // 660, a skew of -30 gives -30.
    cloud.setClockSkew(advance ? cloud.clockSkew() + seconds : seconds);
    return answer(Value::dict({ { "now", CloudNumberForms::integerTime(cloud.now()) }, { "skew", cloud.clockSkew() } }));
}

CloudHttpReply codes(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto to = request.query.find("to");
    if (to == request.query.end() || to->second.empty())
        return refusal(400, "PARAM_ERROR", "name the phone or e-mail in \"to\"");
    auto code = cloud.verificationCodes().lastSentTo(to->second);
    if (!code)
        return refusal(404, "NOT_EXISTS", "no code was sent there");
    return answer(Value::dict({ { "code", *code } }));
}

} // namespace

CloudHttpReply handle(LocalCloud& cloud, const CloudHttpRequest& request)
{
    if (request.path == "/test/clock" && request.method == "POST")
        return clock(cloud, request);
    if (request.path == "/test/codes" && request.method == "GET")
        return codes(cloud, request);
    return CloudHttpReply::text(404, "not found");
}

} // namespace CloudTestCalls
