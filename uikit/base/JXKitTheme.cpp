#include "uikit/base/JXKitTheme.h"

#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

struct Slot {
    std::shared_ptr<JXKitTheme> theme;
    // The brand theme a derived theme was read from; a theme set by hand
    // has none and stays until it is replaced.
    std::shared_ptr<JVTheme> source;
    bool derived = false;
    // The theme before the last change: a reference current() gave out
    // just before a change stays good until the next one.
    std::shared_ptr<JXKitTheme> previous;
};

Slot& slot()
{
    static Slot& s = *new Slot();
    return s;
}

JXKitTheme derivedFrom(const std::shared_ptr<JVTheme>& brand)
{
    JXKitTheme theme;
    if (brand) {
        theme.app_bg_color = brand->app_bg_color();
        theme.primary_button_bg_color = brand->primary_button_bg_color();
        theme.list_line_color = brand->list_line_color();
        theme.list_primary_color = brand->list_primary_color();
        theme.list_secondary_color = brand->list_secondary_color();
    }
    theme.status_font_color = JV_HexColor(0x333333);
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
    return derivedFrom(JVTheme::theme());
}

const JXKitTheme& JXKitTheme::current()
{
    auto& s = slot();
    if (s.theme && !s.derived)
        return *s.theme;
    // The brand's theme is read again when another bundle becomes the main
    // one or it is reset: the pages made after that take its colours, not
    // those of the bundle read first.
    auto brand = JVTheme::theme();
    if (!s.theme || brand != s.source) {
        s.previous = std::move(s.theme);
        s.theme = std::make_shared<JXKitTheme>(derivedFrom(brand));
        s.source = std::move(brand);
        s.derived = true;
    }
    return *s.theme;
}

void JXKitTheme::setCurrent(std::shared_ptr<JXKitTheme> theme)
{
    if (!theme)
        JVTheme::resetSharedTheme();
    auto& s = slot();
    s.previous = std::move(s.theme);
    s.theme = std::move(theme);
    s.source = nullptr;
    s.derived = false;
}
