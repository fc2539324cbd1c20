#include "uikit/base/JXKitTheme.h"

#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::shared_ptr<JXKitTheme>& slot()
{
    static std::shared_ptr<JXKitTheme>& theme = *new std::shared_ptr<JXKitTheme>();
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
    if (auto brand = JVTheme::theme()) {
        theme.app_bg_color = brand->app_bg_color();
        theme.primary_button_bg_color = brand->primary_button_bg_color();
        theme.list_line_color = brand->list_line_color();
        theme.list_primary_color = brand->list_primary_color();
        theme.list_secondary_color = brand->list_secondary_color();
    }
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

void JXKitTheme::setCurrent(std::shared_ptr<JXKitTheme> theme)
{
    if (!theme)
        JVTheme::resetSharedTheme();
    slot() = std::move(theme);
}
