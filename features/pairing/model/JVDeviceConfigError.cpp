/*
 * Turns a device's error code into a page type, and a page type into localised texts with two
 * actions, by looking it up in a fixed table.
 */
#include "features/pairing/model/JVDeviceConfigError.h"

#include "foundation/localization/NSStringJVLocalized.h"

std::optional<JVDeviceConfigError::Description> JVDeviceConfigError::describe(std::uint64_t type)
{
    struct Row {
        std::uint64_t type;
        const char* title;
        const char* subTitle;
        const char* helpTitle;
        Action help;
    };
    // The table holds localisation keys, not texts: they are translated at each lookup, so the
    // static rows never keep a translation.
    static const Row rows[] = {
        { 2, "config_ble_wifi_not_found_router", "config_ble_wifi_not_found_router_sub_title", "config_common_router_setting", RouterHelp },
        { 4, "config_ble_wifi_connot_connect_router", "config_ble_wifi_other_sub_title", "config_ble_wifi_other_help", NetworkHelp },
        { 5, "config_ble_wifi_dhcp_dispatch_fail", "config_ble_wifi_other_sub_title", "config_ble_wifi_other_help", NetworkHelp },
        { 6, "config_ble_wifi_connot_connect_cloudy", "config_ble_wifi_other_sub_title", "config_ble_wifi_other_help", NetworkHelp },
    };
    for (const auto& r : rows) {
        if (r.type != type)
            continue;
        // The help action comes first and the retry second. Type 4, for example, gives action 3
        // (NetworkHelp), then action 4 (Retry).
        return Description { jv_localized(r.title), jv_localized(r.subTitle),
            { Value::dict({ { "title", jv_localized(r.helpTitle) }, { "action", int(r.help) } }),
                Value::dict({ { "title", jv_localized("retry") }, { "action", int(Retry) } }) } };
    }
    return std::nullopt;
}

void JVDeviceConfigError::deviceConfigErrorType(std::uint64_t type,
    const std::function<void(const std::string&, const std::string&, const std::vector<Value>&)>& config)
{
    auto d = describe(type);
    if (d && config)
        config(d->title, d->subTitle, d->actions);
}

std::optional<std::uint64_t> JVDeviceConfigError::pageType(long code)
{
    if (code == 0 || code == 3)
        return std::nullopt;
    // Compared unsigned: a negative code counts as above 5.
    auto u = static_cast<std::uint64_t>(code);
    // Code -1 becomes the largest 64-bit value and so gives 6, as 9 does. Code 1 stays 1, for
    // which describe() has no row.
    return u > 5 ? 6 : u;
}
