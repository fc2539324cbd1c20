#pragma once
// AppAppearance: the brand's appearance defaults, set before the first
// window shows: navigation-bar titles in the theme's status-bar text colour,
// tab bars tinted with its navigation-bar text colour on white, web views on
// its page background. Without a brand theme nothing is set.
//
//   AppAppearance::applyBrandAppearance();   // once, before UIApplicationMain
//
// Thread rule: main thread.

class AppAppearance {
public:
    // False when the bundle has no theme (nothing was set).
    static bool applyBrandAppearance();
};
