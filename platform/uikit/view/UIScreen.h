#pragma once
// UIScreen: the display the app runs on. Headless, so its size, scale and
// safe-area insets are settings: by default a 375 × 812-point screen at
// scale 3 with a notch (44 points of top inset, 34 of bottom).
//
//   UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
//   UIScreen::mainScreen()->setSafeAreaInsets({ 20, 0, 0, 0 });
//
// The brightness is a setting too (0 to 1, 0.5 at start): a desktop has no
// backlight to drive, so the value is only kept and told to observers of
// UIScreenBrightnessDidChangeNotification (sent with the screen as its
// object, once per real change), which is what a step that brightens the
// screen and puts it back has to get right.
//
//   UIScreen::mainScreen()->setBrightness(0.7);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/geometry/CGRect.h"

inline constexpr const char* UIScreenBrightnessDidChangeNotification = "UIScreenBrightnessDidChangeNotification";

class UIScreen : public NSObject {
    JV_CLASS(UIScreen, NSObject)
public:
    static std::shared_ptr<UIScreen> mainScreen();

    CGRect bounds() const { return m_bounds; }
    void setBounds(const CGRect& bounds);
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale > 0 ? scale : 1; }
    UIEdgeInsets safeAreaInsets() const { return m_safeArea; }
    void setSafeAreaInsets(UIEdgeInsets insets);
    double brightness() const { return m_brightness; }
    // Clamped into 0...1; a value that changes nothing tells no one.
    void setBrightness(double brightness);
    // Back to the defaults (tests that changed the screen call it).
    void reset();

private:
    // Windows' safe areas follow the screen's, so layout must hear of it.
    void geometryChanged();

    CGRect m_bounds { CGRect::make(0, 0, 375, 812) };
    double m_scale { 3 };
    UIEdgeInsets m_safeArea { 44, 0, 34, 0 };
    double m_brightness { kDefaultBrightness };

public:
    static constexpr double kDefaultBrightness = 0.5;
};
