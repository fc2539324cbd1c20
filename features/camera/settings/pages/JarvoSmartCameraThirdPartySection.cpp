/*
 * Turns the cloud's list of partner services into one settings row, and a tapped entry into a web
 * page. The result of fetch goes through retainedServices, which filters and renames, and the kept
 * array goes to section. For a tap, open builds the final address with partnerAddress and hands it
 * to the delegate. No state is kept between calls, so the list travels in the row's ext data.
 */
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"

#include <memory>

#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/web/JXBaseWebViewController.h"

Value JarvoSmartCameraThirdPartySection::retainedServices(const Value& result, std::uint64_t attributeBits,
    std::uint64_t theme)
{
    Value kept = Value::array();
    for (const auto& service : result.arrayValue()) {
        if (!service.isDictionary())
            continue;
        std::int64_t bit = jv_int(service["attributeSign"]);
        // The range test must come before the shift, since shifting a 64-bit value by a negative
        // count or by 64 and more is undefined. With attributeBits 5 (binary 101), signs 0 and 2
        // are kept and sign 1 is dropped.
        if (bit < 0 || bit >= 64 || !((attributeBits >> bit) & 1u))
            continue;
        std::string key = jv_string(service["attributeKey"]).value_or("");
        std::string base = key == "ECHO_SUPPORT" ? "ipc_echo_icon"
            : key == "GOOGLE_HOME_SUPPORT"       ? "ipc_google_home_icon"
            : key == "IFTTT_SUPPORT"             ? "ipc_ifttt_icon"
                                                 : jv_string(service["iconMini"]).value_or("");
        // The input is const, so the new icon name goes into a copy that carries the service's
        // other fields, such as the url that open reads.
        Value copy = service;
        copy.set("iconMini", base + (theme == 0 ? "_black" : "_white"));
        kept.append(copy);
    }
    return kept;
}

JarvoSmartCameraSettingSectionModel::SectionPtr JarvoSmartCameraThirdPartySection::section(const Value& services)
{
    if (services.arrayValue().empty())
        return nullptr;
    auto row = JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(std::nullopt, std::nullopt);
    row->setReuseIdentifier(kReuseIdentifier);
    row->setRowHeight(kRowHeight);
    row->setExtData(Value::dict({ { "id", "thirdParty" }, { "key", "thirdParty" }, { "datas", services } }));
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized("ipc_settings_page_third_party_control_txt"), { row });
}

std::string JarvoSmartCameraThirdPartySection::partnerAddress(const std::string& url, const std::string& appKey,
    const std::string& lang)
{
    // A url that already has a query is continued with '&': "page?x=1" becomes
    // "page?x=1&clientId=...", while "page" becomes "page?clientId=...".
    const char joiner = url.find('?') == std::string::npos ? '?' : '&';
    return url + joiner + "clientId=" + jv_urlEncode(appKey) + "&lang=" + jv_urlEncode(lang);
}

bool JarvoSmartCameraThirdPartySection::open(const Value& service, JarvoSmartCameraSettingDelegate* delegate,
    const std::string& appKey, const std::string& lang)
{
    if (!service.isDictionary() || service["attributeKey"].stringValue() == "empty")
        return false;
    std::string url = service["url"].stringValue();
    if (url.empty() || !delegate || !delegate->respondsTo(JarvoSmartCameraSettingOperation::H5Panel))
        return false;
    std::string address = partnerAddress(url, appKey, lang);
    // The check runs on the finished address, the same string the delegate receives, so nothing is
    // appended after it.
    if (!JXBaseWebViewController::remotePageIsTrusted(address))
        return false;
    delegate->gotoH5PanelWithUrl(address);
    return true;
}

void JarvoSmartCameraThirdPartySection::fetch(const std::string& appVersion, const std::string& appKey,
    std::function<void(const Value&)> success, std::function<void(const NSError&)> failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // Both callbacks capture the request, which keeps it alive for as long as they are held; the
    // local pointer ends with this call.
    request->requestWithApiName(kApi, Value::dict({ { "appVersion", appVersion }, { "appId", appKey } }), "1.0",
        [request, success](const Value& result) {
            if (success)
                success(result);
        },
        [request, failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
