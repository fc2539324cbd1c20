#include "tools/cloud/CloudVoiceLinkCalls.h"

#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kAlexaLinkKind = "alexa-link";
constexpr const char* kAmazonCodeKind = "amazon-code";
constexpr const char* kGoogleCodeKind = "google-auth-code";
constexpr const char* kGoogleLinkKind = "google-link";

std::string newVoiceLinkCode()
{
    return hexEncode(CloudCrypto::randomBytes(16));
}

double voiceLinkNow(LocalCloud& cloud)
{
    return cloud.now();
}

} // namespace

std::string CloudVoiceLinkCalls::flipLink(LocalCloud& cloud, const std::string& clientId, const std::string& redirectUri,
    const std::optional<std::string>& state)
{
    std::string link = cloud.url("/flip") + "?client_id=" + jv_urlEncode(clientId) + "&redirect_uri=" + jv_urlEncode(redirectUri);
    if (state)
        link += "&state=" + jv_urlEncode(*state);
    return link;
}

Result<std::string> CloudVoiceLinkCalls::exchangeGoogleCode(LocalCloud& cloud, const std::string& code)
{
    auto issued = cloud.store().document(kGoogleCodeKind, code);
    if (!issued)
        return makeError("LocalCloud", 70, "the code was not issued");
    (void)cloud.store().removeDocument(kGoogleCodeKind, code);
    if (voiceLinkNow(cloud) - (*issued)["issuedAt"].doubleValue() > kCodeLifetime)
        return makeError("LocalCloud", 71, "the code has expired");
    std::string uid = (*issued)["uid"].stringValue();
    JV_TRY_STATUS(cloud.store().putDocument(kGoogleLinkKind, uid, Value::dict({ { "linked", true } })));
    return uid;
}

Result<std::string> CloudVoiceLinkCalls::amazonSignIn(LocalCloud& cloud, const std::string& uid)
{
    std::string code = newVoiceLinkCode();
    JV_TRY_STATUS(cloud.store().putDocument(kAmazonCodeKind, code, Value::dict({ { "uid", uid }, { "issuedAt", voiceLinkNow(cloud) } })));
    return code;
}

void CloudVoiceLinkCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.proxy.amazon.getAccountInfo", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        auto link = call.cloud.store().document(kAlexaLinkKind, call.session->uid);
        Value answer = Value::dict({ { "isBinding", link.has_value() }, { "appAccountLink", true } });
        if (link)
            answer.set("amazonAccountLinkDTO", Value::dict({ { "skillName", (*link)["skillName"] } }));
        return CloudReply::ok(answer);
    } });
    cloud.registerApi("jarvo.proxy.amazon.obtainAmazonUrl", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        return CloudReply::ok(Value::dict({ { "alexaAppUrl", call.cloud.url("/alexa/link") },
            { "lwaFallbackUrl", call.cloud.url("/lwa/signin") } }));
    } });
    cloud.registerApi("jarvo.proxy.amazon.bindingAlexaAccount", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        const Value& code = call.params["amazonCode"];
        if (!code.isString())
            return CloudReply::error("PARAM_ERROR", "an amazonCode is needed");
        auto issued = call.cloud.store().document(kAmazonCodeKind, code.stringValue());
        if (!issued || (*issued)["uid"].stringValue() != call.session->uid
            || call.now - (*issued)["issuedAt"].doubleValue() > kCodeLifetime)
            return CloudReply::error("AMAZON_CODE_INVALID", "Amazon did not issue this code to this account");
        (void)call.cloud.store().removeDocument(kAmazonCodeKind, code.stringValue());
        (void)call.cloud.store().putDocument(kAlexaLinkKind, call.session->uid, Value::dict({ { "skillName", kSkillName } }));
        return CloudReply::ok(Value::dict({ { "skillName", kSkillName } }));
    } });
    cloud.registerApi("jarvo.proxy.bind.status.check", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (call.params["skillType"].stringValue() != "direct_action")
            return CloudReply::error("PARAM_ERROR", "skillType \"direct_action\" is needed");
        bool linked = call.cloud.store().document(kGoogleLinkKind, call.session->uid).has_value();
        return CloudReply::ok(Value::dict({ { "isBinding", linked } }));
    } });
    cloud.registerApi("jarvo.proxy.authorization.code.generate", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (call.params["skillType"].stringValue() != "direct_action")
            return CloudReply::error("PARAM_ERROR", "skillType \"direct_action\" is needed");
        std::string code = newVoiceLinkCode();
        (void)call.cloud.store().putDocument(kGoogleCodeKind, code,
            Value::dict({ { "uid", call.session->uid }, { "issuedAt", call.now } }));
        return CloudReply::ok(Value::dict({ { "authCode", code } }));
    } });
}
