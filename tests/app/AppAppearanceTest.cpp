// The brand's appearance defaults: what bars and web views made after the
// start take from the theme, and a bundle without a theme setting nothing.

#include <gtest/gtest.h>

#include "app/AppAppearance.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/webkit/WKWebView.h"
#include "tests/support/TestSupport.h"

namespace {

// Appearance defaults, the main bundle and the shared theme belong to the whole process, so
// TearDown clears them; otherwise one test could find colours that another left behind.
class AppAppearanceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        UINavigationBar::appearance() = {};
        UITabBar::appearance() = {};
        WKWebView::appearanceBackgroundColor() = nullptr;
        NSBundle::setMainBundle(nullptr);
        JVTheme::resetSharedTheme();
    }
    // Two missing colours count as different, so a default that was never set fails the check
    // instead of matching a theme colour that is missing too.
    static bool same(const UIColorPtr& a, const UIColorPtr& b) { return a && b && a->isEqual(*b); }
};

TEST_F(AppAppearanceTest, BarsAndWebViewsMadeAfterTheStartWearTheBrandsColours)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // The shared theme is dropped once the new bundle is in place, so that the theme read next
    // comes from that bundle and not from an earlier test.
    JVTheme::resetSharedTheme();
    auto theme = JVTheme::theme();
    ASSERT_TRUE(theme) << "the app's bundle has a theme";
    ASSERT_TRUE(AppAppearance::applyBrandAppearance());

    // The bar is made only after the defaults are applied, because a bar takes them when it is
    // created.
    auto navigation = std::make_shared<UINavigationBar>();
    ASSERT_TRUE(navigation->titleTextAttributes());
    EXPECT_TRUE(same(navigation->titleTextAttributes()->foregroundColor, theme->status_font_color()));
    auto tabs = std::make_shared<UITabBar>();
    EXPECT_TRUE(same(tabs->tintColor(), theme->navbar_font_color()));
    EXPECT_TRUE(same(tabs->barTintColor(), UIColor::whiteColor()));
    EXPECT_TRUE(same(WKWebView::appearanceBackgroundColor(), theme->app_bg_color()));
}

TEST_F(AppAppearanceTest, ABundleWithoutAThemeSetsNothing)
{
    // An empty folder serves as the bundle, so there is no theme to find and the defaults must
    // stay as TearDown leaves them.
    testsupport::TempDir bare;
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bare.path().string()));
    JVTheme::resetSharedTheme();
    EXPECT_FALSE(AppAppearance::applyBrandAppearance());
    EXPECT_FALSE(std::make_shared<UINavigationBar>()->titleTextAttributes());
    EXPECT_FALSE(UITabBar::appearance().tintColor);
    EXPECT_FALSE(WKWebView::appearanceBackgroundColor());
}

} // namespace
