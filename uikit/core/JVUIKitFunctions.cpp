#include "uikit/core/JVUIKitFunctions.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

constexpr CGFloat kDesignWidth = 375;
constexpr CGFloat kLegacyStatusBarHeight = 20;
constexpr CGFloat kNavigationBarHeight = 44;
constexpr CGFloat kTabBarHeight = 49;

bool hasSafeAreas() { return UIDevice::currentDevice()->systemVersionNumber() >= 11; }

std::shared_ptr<UIWindow> mainWindowOrKey();

// The app's own window's insets, whichever window is key: a loading or
// alert window that takes the key for a while, and leaves none behind
// when it goes, must not move the bars of screens laid out meanwhile.
UIEdgeInsets keyWindowSafeArea()
{
    auto window = mainWindowOrKey();
    return window ? window->safeAreaInsets() : UIEdgeInsets {};
}

CGFloat adaptionFactor() { return JV_ScreenWidth() / kDesignWidth; }

} // namespace

std::shared_ptr<UIWindow> JV_MainWindow()
{
    auto app = UIApplication::sharedApplication();
    // A C++ delegate always has window(); one that keeps no window answers
    // null, which here means "not answered" rather than "no window".
    if (auto delegate = app->delegate())
        if (auto window = delegate->window())
            return window;
    auto windows = app->windows();
    if (windows.size() == 1)
        return windows.front();
    for (auto& window : windows)
        if (window->windowLevel() == UIWindowLevelNormal)
            return window;
    return nullptr;
}

namespace {

std::shared_ptr<UIWindow> mainWindowOrKey()
{
    if (auto window = JV_MainWindow())
        return window;
    return UIApplication::sharedApplication()->keyWindow();
}

} // namespace

std::shared_ptr<UIViewController> JV_TopViewController()
{
    auto window = JV_MainWindow();
    if (!window)
        return nullptr;
    auto current = std::dynamic_pointer_cast<UIViewController>(window->rootViewController());
    while (current) {
        std::shared_ptr<UIViewController> next;
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(current))
            next = nav->visibleViewController();
        else if (auto tab = std::dynamic_pointer_cast<UITabBarController>(current))
            next = tab->selectedViewController();
        else
            next = current->presentedViewController();
        if (!next || next == current)
            break;
        current = std::move(next);
    }
    return current;
}

std::shared_ptr<UIView> JV_TopView()
{
    auto top = JV_TopViewController();
    return top ? top->view() : nullptr;
}

bool JV_IsNotchScreen() { return hasSafeAreas() && jv_isNotchScreen(); }

CGRect JV_ScreenBounds() { return UIScreen::mainScreen()->bounds(); }
CGFloat JV_ScreenWidth() { return JV_ScreenBounds().size.width; }
CGFloat JV_ScreenHeight() { return JV_ScreenBounds().size.height; }

CGFloat JV_ScreenSafeTop() { return hasSafeAreas() ? keyWindowSafeArea().top : 0; }
CGFloat JV_ScreenSafeBottom() { return hasSafeAreas() ? keyWindowSafeArea().bottom : 0; }

CGFloat JV_StatusBarHeight()
{
    if (!hasSafeAreas() || !jv_isNotchScreen())
        return kLegacyStatusBarHeight;
    return keyWindowSafeArea().top;
}

CGFloat JV_NaviBarHeight() { return JV_StatusBarHeight() + kNavigationBarHeight; }

CGFloat JV_TabBarHeight() { return kTabBarHeight + (hasSafeAreas() ? keyWindowSafeArea().bottom : 0); }

CGFloat JV_PixelAlignedLength(CGFloat length)
{
    double scale = UIScreen::mainScreen()->scale();
    // The product goes through single precision first, as the design's
    // arithmetic does; std::round rounds halves away from zero.
    return double(std::round(float(length * scale))) / scale;
}

CGSize JV_PixelAlignedSize(CGSize size) { return { JV_PixelAlignedLength(size.width), JV_PixelAlignedLength(size.height) }; }

CGRect JV_PixelAlignedRect(CGRect rect)
{
    return CGRect::make(JV_PixelAlignedLength(rect.origin.x), JV_PixelAlignedLength(rect.origin.y),
        JV_PixelAlignedLength(rect.size.width), JV_PixelAlignedLength(rect.size.height));
}

CGFloat JV_ScreenAdaptionLength(CGFloat length) { return JV_PixelAlignedLength(length / kDesignWidth * JV_ScreenWidth()); }

CGSize JV_ScreenAdaptionSize(CGSize size)
{
    CGFloat width = JV_ScreenWidth();
    return JV_PixelAlignedSize({ size.width / kDesignWidth * width, size.height / kDesignWidth * width });
}

CGRect JV_ScreenAdaptionRect(CGRect rect)
{
    CGFloat f = adaptionFactor();
    return JV_PixelAlignedRect(CGRect::make(rect.origin.x * f, rect.origin.y * f, rect.size.width * f, rect.size.height * f));
}

UIColorPtr JV_HexColor(std::uint32_t hex) { return jv_colorWithHex(hex); }

UIColorPtr JV_HexAlphaColor(std::uint32_t hex, CGFloat alpha) { return jv_colorWithHex_alpha(hex, alpha); }

UIColorPtr JV_RGBColor(unsigned red, unsigned green, unsigned blue) { return JV_RGBAColor(red, green, blue, 1); }

UIColorPtr JV_RGBAColor(unsigned red, unsigned green, unsigned blue, CGFloat alpha)
{
    auto component = [](unsigned c) { return std::min(c, 255u) / 255.0; };
    return UIColor::colorWithRed(component(red), component(green), component(blue), std::clamp(alpha, 0.0, 1.0));
}
