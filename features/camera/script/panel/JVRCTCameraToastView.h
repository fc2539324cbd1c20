#pragma once
// JVRCTCameraToastView: the script camera panels' text toast: a text-only
// HUD over everything on the view (the key window for none), replacing the
// view's other HUDs, gone after 1.5 s of the platform clock.
//
// Thread rule: main thread only.

#include <memory>
#include <string>

class UIView;
class UIWindow;

class JVRCTCameraToastView {
public:
    static constexpr double kShowSeconds = 1.5;
    static void showWithText_inView(const std::string& text, const std::shared_ptr<UIView>& view);
    // The key window, or the first window when none is key.
    static std::shared_ptr<UIWindow> getKeyWindow();
};
