#include "uikit/base/JXKitTheme.h"

#include <fstream>
#include <iterator>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Value.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

std::shared_ptr<JXKitTheme>& slot()
{
    static std::shared_ptr<JXKitTheme> theme;
    return theme;
}

} // namespace

UIStatusBarStyle JXKitTheme::preferredStatusBarStyle() const
{
    if (!status_font_color)
        return UIStatusBarStyle::Default;
    double y = 0.3 * status_font_color->red() + 0.59 * status_font_color->green() + 0.11 * status_font_color->blue();
    return y >= 0.5 ? UIStatusBarStyle::LightContent : UIStatusBarStyle::Default;
}

JXKitTheme JXKitTheme::fromBundle()
{
    JXKitTheme theme;
    Value plist = Value::dict();
    if (auto bundle = NSBundle::mainBundle())
        if (auto path = bundle->pathForResource("customColor", "plist")) {
            std::ifstream in(*path, std::ios::binary);
            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (auto parsed = Value::fromPlist(bytes); parsed && parsed->isDictionary())
                plist = *parsed;
        }
    auto colour = [&](const char* key) -> UIColorPtr {
        const Value& v = plist[key];
        return v.isString() && !v.stringValue().empty() ? jv_colorWithHexString(v) : nullptr;
    };
    theme.app_bg_color = colour("app_bg_color");
    theme.primary_button_bg_color = colour("primary_button_bg_color");
    theme.list_line_color = colour("list_line_color");
    theme.list_primary_color = colour("list_primary_color");
    theme.list_secondary_color = colour("list_secondary_color");
    theme.status_font_color = JV_HexColor(0x333333);
    return theme;
}

const JXKitTheme& JXKitTheme::current()
{
    auto& theme = slot();
    if (!theme)
        theme = std::make_shared<JXKitTheme>(fromBundle());
    return *theme;
}

void JXKitTheme::setCurrent(std::shared_ptr<JXKitTheme> theme) { slot() = std::move(theme); }
