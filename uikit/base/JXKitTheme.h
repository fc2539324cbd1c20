#pragma once
// JXKitTheme: the theme colours the kit's base screens read (page
// background, accent, list lines and texts, status-bar style), from the
// brand's theme (JVTheme, from customColor.plist): a missing colour is
// null, and the status text colour is fixed to 0x333333 whatever the file
// says (so the status bar is dark).
//
//   view->setBackgroundColor(JXKitTheme::current().app_bg_color);
//
// Read from the brand's theme and again whenever that theme is read anew
// (another main bundle, a reset); a theme set by hand stays until replaced.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/graphics/UIColor.h"

struct JXKitTheme {
    UIColorPtr app_bg_color;
    UIColorPtr primary_button_bg_color;
    UIColorPtr list_line_color;
    UIColorPtr list_primary_color;
    UIColorPtr list_secondary_color;
    UIColorPtr status_font_color;

    // 1 (light content) when 0.3 R + 0.59 G + 0.11 B of the status text
    // colour is at least 0.5, else 0.
    UIStatusBarStyle preferredStatusBarStyle() const;

    static const JXKitTheme& current();
    // Null reads the bundle again on the next current().
    static void setCurrent(std::shared_ptr<JXKitTheme> theme);
    static JXKitTheme fromBundle();
};
