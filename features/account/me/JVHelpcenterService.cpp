#include "features/account/me/JVHelpcenterService.h"

#include <memory>

#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

constexpr const char* kOriginKey = "jv_routeOrigin";

void domainLookup(const std::string& bizCode, const std::string& key, std::function<void(const std::string&)> found,
    std::function<void()> failed)
{
    auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    if (!domains)
        return failed();
    domains->getDomainWithBizCode(bizCode, key,
        [found, failed](const std::shared_ptr<JVDomainQueryModel>& entry) {
            if (!entry)
                return failed();
            found(entry->urlStringWithParams(Value::dict()));
        },
        [failed](const NSError&) { failed(); });
}

} // namespace

bool JVHelpcenterService::isKnownPage(const std::string& bizCode, const std::string& key)
{
    return bizCode == "help_center" && (key == "main_page" || key == "feedback");
}

std::string JVHelpcenterService::appendQuery(const Value& params, const std::string& url)
{
    std::string out = url;
    bool first = url.find('?') == std::string::npos;
    for (const auto& [name, value] : params.dictionaryValue()) {
        if (name == "bizCode" || name == "key" || name == kOriginKey)
            continue;
        std::string text = value.isString() ? value.stringValue() : value.toJSON();
        out += first ? "?" : "&";
        out += jv_urlEncode(name == "id" ? "code" : name) + "=" + jv_urlEncode(text);
        first = false;
    }
    return out;
}

std::string JVHelpcenterService::browserRoute(const std::string& url)
{
    return "browser?url=" + jv_urlEncode(url);
}

bool JVHelpcenterService::gotoHelpCenterVC(const Value& params)
{
    std::string bizCode = params.contains("bizCode") ? params["bizCode"].stringValue() : "";
    std::string key = params.contains("key") ? params["key"].stringValue() : "feedback";
    bool external = params[kOriginKey].stringValue() == "external";
    if (external && !isKnownPage(bizCode, key)) {
        JVLogger_impl(2, "OtherModule", __FILE__, __func__, __LINE__, "help centre: refused an outside page");
        return false;
    }
    Lookup lookup = m_lookup ? m_lookup : Lookup(domainLookup);
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    lookup(bizCode, key,
        [params, external](const std::string& url) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (url.empty())
                return;
            std::string full = appendQuery(params, url);
            JVLogger_impl(1, "OtherModule", __FILE__, __func__, __LINE__, "Help Center URL:%s", full.c_str());
            if (auto routes = JVModule::routeService())
                routes->openRoute(browserRoute(full), Value(), external ? JVRouteOrigin::External : JVRouteOrigin::App);
        },
        [] { JXProgressUtils::hideHUDForView(nullptr, false); });
    return true;
}
