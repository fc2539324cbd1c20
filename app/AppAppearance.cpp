/*
 * Copies the brand theme's colours into the shared appearance defaults of navigation bars, tab
 * bars and web views.
 */
#include "app/AppAppearance.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/webkit/WKWebView.h"

bool AppAppearance::applyBrandAppearance()
{
    auto appearance = JVTheme::appearance();
    if (!appearance)
        return false;
    // The title attributes are replaced as a whole: the colour is set here, the rest stay at
    // NSTextAttributes defaults.
    NSTextAttributes title;
    title.foregroundColor = appearance->navigationBarTitleColor;
    UINavigationBar::appearance().titleTextAttributes = title;
    UITabBar::appearance().tintColor = appearance->tabBarTintColor;
    UITabBar::appearance().barTintColor = appearance->tabBarBarTintColor;
    WKWebView::appearanceBackgroundColor() = appearance->webViewBackgroundColor;
    return true;
}
