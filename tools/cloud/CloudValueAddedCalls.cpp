#include "tools/cloud/CloudValueAddedCalls.h"

#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "tools/cloud/CloudHtmlPage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kValueAddedServiceKind = "value-added-service";
constexpr const char* kValueAddedAlexaLinkKind = "alexa-link";
constexpr const char* kPartnerPagePrefix = "/partner/";
constexpr const char* kValueAddedSettingKind = "value-added-setting";
constexpr const char* kSkillTipSetting = "skill-tip";

} // namespace

Status CloudValueAddedCalls::putService(LocalCloud& cloud, const Value& item)
{
    std::string key = item["nameKey"].stringValue();
    if (key.empty())
        return makeError("LocalCloud", 80, "a service needs a nameKey");
    return cloud.store().putDocument(kValueAddedServiceKind, key, item);
}

Status CloudValueAddedCalls::publishServices(LocalCloud& cloud)
{
    struct Demo {
        const char* nameKey;
        const char* group;
        const char* remark;
        const char* iconShow;
        bool hostOnly;
    };
    const Demo demo[] = {
        { "personal_speech_service_alexa", "1", "Amazon Alexa", "0", false },
        { "personal_speech_service_google", "1", "Google Assistant", "1", false },
        { "personal_push_call_service", "2", "Phone call notice", "0", false },
        { "personal_push_sms_service", "2", "SMS notice", "0", false },
        { "personal_ipc_service_cloud_storage", "2", "Camera cloud storage", "1", true },
        { "personal_ipc_service_order_list", "2", "Orders", "0", true },
    };
    for (const auto& d : demo) {
        // Web pages reach the cloud by "localhost": the web engine has no host table of the cloud's names.
        std::string page = cloud.url(std::string(kPartnerPagePrefix) + d.nameKey, "localhost");
        // Camera services come without a scheme; the app adds https.
        if (d.hostOnly)
            page = page.substr(std::string("https://").size());
        JV_TRY_STATUS(putService(cloud, Value::dict({ { "nameKey", d.nameKey }, { "url", page }, { "group", d.group },
            { "iconV2", cloud.url(std::string("/pictures/services/") + d.nameKey + ".png", "localhost") }, { "remark", d.remark },
            { "iconShow", d.iconShow } })));
    }
    return {};
}

Status CloudValueAddedCalls::offerSkillTip(LocalCloud& cloud, bool offered)
{
    return cloud.store().putDocument(kValueAddedSettingKind, kSkillTipSetting, Value::dict({ { "offered", offered } }));
}

void CloudValueAddedCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi("jarvo.m.app.third.party.info", CloudApiEntry { { "4.0" }, true, [](CloudCallContext& call) {
        if (call.params["appId"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "appId (the app key) is needed");
        Value list = Value::array();
        for (const auto& [key, item] : call.cloud.store().documents(kValueAddedServiceKind))
            list.append(item);
        return CloudReply::ok(list);
    } });
    cloud.registerApi("jarvo.m.app.skill.tip", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        bool linked = call.cloud.store().document(kValueAddedAlexaLinkKind, call.session->uid).has_value();
        auto home = call.cloud.store().home(call.params["gid"].intValue());
        bool owns = home && home->ownerUid == call.session->uid;
        auto setting = call.cloud.store().document(kValueAddedSettingKind, kSkillTipSetting);
        bool offered = !setting || (*setting)["offered"].boolValue();
        return CloudReply::ok(Value::dict({ { "type", "Alexa" }, { "support", offered && !linked && owns } }));
    } });
}

bool CloudValueAddedCalls::handles(const CloudHttpRequest& request)
{
    return request.method == "GET" && request.path.starts_with(kPartnerPagePrefix);
}

CloudHttpReply CloudValueAddedCalls::handle(const LocalCloud& cloud, const CloudHttpRequest& request)
{
    std::string nameKey = request.path.substr(std::string_view(kPartnerPagePrefix).size());
    // The page reads as the service's name a person knows, not its key.
    auto service = cloud.store().document(kValueAddedServiceKind, nameKey);
    if (!service)
        service = cloud.store().document(CloudDeviceDetailCalls::kPartners, nameKey);
    if (!service)
        return CloudHttpReply::text(404, "no such service");
    std::string title = CloudHtmlPage::escaped((*service)["remark"].stringValue());
    std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>"
        + title + "</h1><ul>";
    // Only what the opener passed: an empty "homeId:" reads as a fault.
    for (const char* key : { "clientId", "lang", "homeId", "appId" }) {
        auto it = request.query.find(key);
        if (it != request.query.end() && !it->second.empty())
            body += "<li>" + std::string(key) + ": " + CloudHtmlPage::escaped(it->second) + "</li>";
    }
    body += "</ul></body></html>";
    CloudHttpReply reply;
    reply.body = std::move(body);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}
