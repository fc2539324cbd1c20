/*
 * Turns a brand's plist into a read-only set of named colours and keeps one such set for the whole
 * process. theme() looks the file up in the main bundle, hands its bytes to themeWithPlistData()
 * and stores the result in a slot guarded by a mutex, together with the bundle's path.
 * themedColor() and appearance() both go through theme(), so either of them may trigger the load,
 * and both have an answer for the case without a theme.
 */
#include "modulekit/theme/JVTheme.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Value.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVTheme);

namespace {

// Only these names are copied from the plist, so a colour with a new getter also needs its name
// here, or color() finds nothing.
constexpr std::array<std::string_view, 22> kColorKeys {
    "status_font_color", "status_bg_color", "navbar_font_color", "navbar_bg_color", "app_bg_color",
    "list_primary_color", "list_sub_color", "list_secondary_color", "list_line_color", "list_bg_color",
    "notice_font_color", "notice_bg_color", "primary_button_font_color", "primary_button_bg_color",
    "primary_button_select_color", "secondary_button_font_color", "secondary_button_bg_color",
    "secondary_button_select_color", "home_index_bg_start_color", "home_index_bg_end_color", "tab_selected_color",
    "disable_button_bg_color",
};

constexpr std::uint32_t kStatusFontColor = 0x333333;
constexpr std::uint32_t kStatusBackgroundColor = 0xFFFFFF;
constexpr std::uint32_t kDisabledButtonColor = 0xC5C7CB;
constexpr std::uint32_t kTabItemNormalTitleColor = 0x495054;

std::mutex& sharedLock()
{
    static std::mutex m;
    return m;
}

struct SharedTheme {
    std::shared_ptr<JVTheme> theme;
    // The bundle it was read from: another main bundle brings its own colours.
    std::string bundlePath;
};

SharedTheme& sharedSlot()
{
    // Allocated once and never deleted, so the slot outlives the destruction of statics at exit.
    static SharedTheme& shared = *new SharedTheme();
    return shared;
}

} // namespace

JVTheme::JVTheme(std::map<std::string, UIColorPtr, std::less<>> colors) : m_colors(std::move(colors)) { }

std::shared_ptr<JVTheme> JVTheme::themeWithPlistData(const Bytes& data)
{
    auto plist = Value::fromPlist(data);
    if (!plist || !plist->isDictionary())
        return nullptr;
    std::map<std::string, UIColorPtr, std::less<>> colors;
    for (auto key : kColorKeys) {
        const Value& value = (*plist)[key];
        if (!value.isString() || value.stringValue().empty())
            continue;
        if (auto c = jv_colorWithHexString(value))
            colors.emplace(std::string(key), std::move(c));
    }
    auto navbar = colors.find("navbar_font_color");
    UIColorPtr navbarFont = navbar == colors.end() ? nullptr : navbar->second;
    // Filled in only where the file gave no usable colour, and only when navbar_font_color was
    // read; otherwise the entry stays missing and its getter answers null.
    if (!colors.contains("home_index_bg_start_color") && navbarFont)
        colors["home_index_bg_start_color"] = navbarFont->colorWithAlphaComponent(0.75);
    if (!colors.contains("home_index_bg_end_color") && navbarFont)
        colors["home_index_bg_end_color"] = navbarFont->colorWithAlphaComponent(0.9);
    // Written after the loop with operator[], which replaces what the file gave; emplace would
    // keep the file's value.
    colors["status_font_color"] = jv_colorWithHex(kStatusFontColor);
    colors["status_bg_color"] = jv_colorWithHex(kStatusBackgroundColor);
    return std::make_shared<JVTheme>(std::move(colors));
}

UIColorPtr JVTheme::themedColor(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback)
{
    auto shared = theme();
    auto colour = shared ? ((*shared).*getter)() : nullptr;
    return colour ? colour : UIColor::colorWithHex(fallback);
}

std::shared_ptr<JVTheme> JVTheme::theme()
{
    auto bundle = NSBundle::mainBundle();
    std::string bundlePath = bundle ? bundle->bundlePath() : std::string();
    std::lock_guard guard(sharedLock());
    auto& shared = sharedSlot();
    // A slot without a theme never matches, so a failed load is repeated on the next call. The
    // lock is held through the reading, so threads that arrive during a successful load wait and
    // share its result.
    if (shared.theme && shared.bundlePath == bundlePath)
        return shared.theme;
    shared = {};
    auto path = bundle ? bundle->pathForResource("customColor", "plist") : std::nullopt;
    if (!path)
        return nullptr;
    auto data = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!data)
        return nullptr;
    shared = { themeWithPlistData(*data), bundlePath };
    return shared.theme;
}

void JVTheme::resetSharedTheme()
{
    std::lock_guard guard(sharedLock());
    // Callers still holding the old theme keep it alive; the next theme() reads the file again.
    sharedSlot() = {};
}

std::optional<JVTheme::Appearance> JVTheme::appearance()
{
    auto t = theme();
    if (!t)
        return std::nullopt;
    Appearance a;
    a.navigationBarTitleColor = t->status_font_color();
    a.tabBarTintColor = t->navbar_font_color();
    a.tabBarBarTintColor = UIColor::whiteColor();
    a.tabItemNormalTitleColor = jv_colorWithHex(kTabItemNormalTitleColor);
    a.tabItemSelectedTitleColor = t->tab_selected_color();
    a.webViewBackgroundColor = t->app_bg_color();
    return a;
}

UIColorPtr JVTheme::color(std::string_view key) const
{
    auto it = m_colors.find(key);
    return it == m_colors.end() ? nullptr : it->second;
}

UIColorPtr JVTheme::disable_button_bg_color() const { return jv_colorWithHex(kDisabledButtonColor); }

JVTheme::StatusBarStyle JVTheme::preferredStatusBarStyle() const
{
    auto c = status_font_color();
    if (!c)
        return StatusBarStyle::Default;
    // The weights add up to 1, so brightness has the same range as the channels. For 0x333333 each
    // channel is 0.2, which gives 0.2 and so Default.
    double brightness = 0.3 * c->red() + 0.59 * c->green() + 0.11 * c->blue();
    return brightness < 0.5 ? StatusBarStyle::Default : StatusBarStyle::LightContent;
}
