#pragma once
// JVTheme: the brand's colours, read once from the main bundle's
// customColor.plist (a dictionary of colour names to "#RRGGBB" or
// "#AARRGGBB" texts).
//
//   if (auto theme = JVTheme::theme())
//       button->setBackgroundColor(theme->primary_button_bg_color());
//
// Values that are no text, are empty or read as no colour are dropped, so
// their colour is null. The status bar colours are fixed whatever the file
// says (dark text on white); the home gradient falls back to the navigation
// bar's text colour at alpha 0.75 and 0.9. appearance() gives the defaults
// the theme sets for navigation bars, tab bars, tab items and web views,
// which those classes read when they are made.
//
// Thread-safety: theme() is safe from any thread; the object is immutable.

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/graphics/UIColor.h"

class JVTheme : public NSObject {
    JV_CLASS(JVTheme, NSObject)
public:
    enum class StatusBarStyle { Default, LightContent };

    struct Appearance {
        UIColorPtr navigationBarTitleColor;
        UIColorPtr tabBarTintColor;
        UIColorPtr tabBarBarTintColor;
        UIColorPtr tabItemNormalTitleColor;
        // Null: the platform's selected colour.
        UIColorPtr tabItemSelectedTitleColor;
        UIColorPtr webViewBackgroundColor;
    };

    // The main bundle's theme, made on first use and again when another
    // bundle becomes the main one; nullptr when the bundle has
    // no customColor.plist or it is no dictionary (tried again next call).
    static std::shared_ptr<JVTheme> theme();
    // One of theme()'s colours, or `fallback` (0xRRGGBB) where the brand's
    // theme leaves it out.
    static UIColorPtr themedColor(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback);
    // A theme from the plist's bytes; nullptr when they hold no dictionary.
    static std::shared_ptr<JVTheme> themeWithPlistData(const Bytes& data);
    static void resetSharedTheme();
    // The appearance defaults of theme(); nullopt without a theme.
    static std::optional<Appearance> appearance();

    UIColorPtr status_font_color() const { return color("status_font_color"); }
    UIColorPtr status_bg_color() const { return color("status_bg_color"); }
    UIColorPtr navbar_font_color() const { return color("navbar_font_color"); }
    UIColorPtr navbar_bg_color() const { return color("navbar_bg_color"); }
    UIColorPtr app_bg_color() const { return color("app_bg_color"); }
    UIColorPtr list_primary_color() const { return color("list_primary_color"); }
    UIColorPtr list_sub_color() const { return color("list_sub_color"); }
    UIColorPtr list_secondary_color() const { return color("list_secondary_color"); }
    UIColorPtr list_line_color() const { return color("list_line_color"); }
    UIColorPtr list_bg_color() const { return color("list_bg_color"); }
    UIColorPtr notice_font_color() const { return color("notice_font_color"); }
    UIColorPtr notice_bg_color() const { return color("notice_bg_color"); }
    UIColorPtr primary_button_font_color() const { return color("primary_button_font_color"); }
    UIColorPtr primary_button_bg_color() const { return color("primary_button_bg_color"); }
    UIColorPtr primary_button_select_color() const { return color("primary_button_select_color"); }
    UIColorPtr secondary_button_font_color() const { return color("secondary_button_font_color"); }
    UIColorPtr secondary_button_bg_color() const { return color("secondary_button_bg_color"); }
    UIColorPtr secondary_button_select_color() const { return color("secondary_button_select_color"); }
    UIColorPtr home_index_bg_start_color() const { return color("home_index_bg_start_color"); }
    UIColorPtr home_index_bg_end_color() const { return color("home_index_bg_end_color"); }
    UIColorPtr tab_selected_color() const { return color("tab_selected_color"); }
    // Always 0xC5C7CB, whatever the file gives.
    UIColorPtr disable_button_bg_color() const;

    // From the brightness of status_font_color (always dark, so Default).
    StatusBarStyle preferredStatusBarStyle() const;

    explicit JVTheme(std::map<std::string, UIColorPtr, std::less<>> colors = {});

private:
    UIColorPtr color(std::string_view key) const;
    std::map<std::string, UIColorPtr, std::less<>> m_colors;
};
