#include "tools/cloud/CloudVoiceLinkCalls.h"

#include <cctype>

#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHtmlPage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kAlexaLinkKind = "alexa-link";
constexpr const char* kAmazonCodeKind = "amazon-code";
constexpr const char* kGoogleCodeKind = "google-auth-code";
constexpr const char* kGoogleLinkKind = "google-link";
constexpr const char* kAmazonTicketKind = "amazon-ticket";

std::string newVoiceLinkCode()
{
    return hexEncode(CloudCrypto::randomBytes(16));
}

double voiceLinkNow(LocalCloud& cloud)
{
    return cloud.now();
}

std::string linkQueryValue(const CloudHttpRequest& request, const char* key)
{
    auto it = request.query.find(key);
    return it == request.query.end() ? std::string() : it->second;
}

CloudHttpReply linkPage(const std::string& title, const std::string& body, int status = 200)
{
    CloudHttpReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                 "<title>" + CloudHtmlPage::escaped(title) + "</title><style>body{font-family:sans-serif;margin:16px;color:#22242c}"
                 "a{display:block;margin:16px 0;padding:12px;text-align:center;border-radius:8px;background:#ff9900;color:#111;"
                 "text-decoration:none}</style></head><body><h1>" + CloudHtmlPage::escaped(title) + "</h1>" + body + "</body></html>";
    return reply;
}

// The app's own state travels through untouched, but only as a plain token.
bool plainState(const std::string& state)
{
    if (state.size() > 128)
        return false;
    for (char c : state)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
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
        // Amazon's page learns whose link it is from this one-time ticket.
        std::string ticket = newVoiceLinkCode();
        (void)call.cloud.store().putDocument(kAmazonTicketKind, ticket,
            Value::dict({ { "uid", call.session->uid }, { "issuedAt", call.now } }));
        return CloudReply::ok(Value::dict({ { "alexaAppUrl", call.cloud.url("/alexa/link") + "?ticket=" + ticket },
            { "lwaFallbackUrl", call.cloud.url("/lwa/signin") + "?ticket=" + ticket } }));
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

bool CloudVoiceLinkCalls::handles(const CloudHttpRequest& request)
{
    return request.method == "GET"
        && (request.path == "/lwa/signin" || request.path == "/alexa/link" || request.path == "/lwa/allow"
            || request.path == "/google/start");
}

CloudHttpReply CloudVoiceLinkCalls::handle(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto& mutableCloud = const_cast<LocalCloud&>(cloud);
    if (request.path == "/google/start") {
        std::string clientId = linkQueryValue(request, "client_id"), redirect = linkQueryValue(request, "redirect_uri");
        if (clientId.empty() || redirect.empty())
            return linkPage("Google Home", "<p>client_id and redirect_uri are needed.</p>", 400);
        auto state = request.query.find("state");
        std::string link = flipLink(mutableCloud, clientId, redirect,
            state == request.query.end() ? std::nullopt : std::optional<std::string>(state->second));
        return linkPage("Google Home", "<p>Link your Kalvor Smart account to control your home with Google.</p>"
            "<a id=\"flip_start\" href=\"" + CloudHtmlPage::escaped(link) + "\">Link Kalvor Smart</a>");
    }
    std::string ticket = linkQueryValue(request, "ticket"), state = linkQueryValue(request, "state");
    auto issued = ticket.empty() ? std::nullopt : cloud.store().document(kAmazonTicketKind, ticket);
    if (!issued || cloud.now() - (*issued)["issuedAt"].doubleValue() > kCodeLifetime || !plainState(state))
        return linkPage("Amazon", "<p id=\"lwa_expired\">This sign-in link is not valid any more. Start again in the app.</p>", 400);
    std::string query = "ticket=" + jv_urlEncode(ticket) + "&state=" + jv_urlEncode(state);
    if (request.path != "/lwa/allow")
        return linkPage("Amazon Alexa", "<p>Kalvor Smart would like to link with your Alexa account, so Alexa can "
            "control the devices of your homes.</p><a id=\"lwa_allow\" href=\"/lwa/allow?" + CloudHtmlPage::escaped(query)
            + "\">Allow</a><a id=\"lwa_cancel\" href=\"/lwa/allow?" + CloudHtmlPage::escaped(query) + "&amp;denied=1\">Cancel</a>");
    // The consent is given once per ticket.
    (void)cloud.store().removeDocument(kAmazonTicketKind, ticket);
    std::string back = std::string(kUniversalLinkBase) + "?";
    if (linkQueryValue(request, "denied") == "1") {
        back += "error=access_denied";
    } else {
        auto code = amazonSignIn(mutableCloud, (*issued)["uid"].stringValue());
        if (!code)
            return linkPage("Amazon", "<p>Something went wrong. Start again in the app.</p>", 500);
        back += "code=" + jv_urlEncode(*code);
    }
    back += "&state=" + jv_urlEncode(state);
    return linkPage("Amazon Alexa", "<p>Returning to Kalvor Smart.</p><a id=\"lwa_return\" href=\""
        + CloudHtmlPage::escaped(back) + "\">Return to Kalvor Smart</a>");
}
