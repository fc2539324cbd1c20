#pragma once
// UIWindow: the root of a view tree that is shown. Windows stack by level
// (normal, status bar, alert) and then by the order they became visible;
// one is the key window, which holds the first responder and gets typed
// text. Nothing opens a real window: the renderer draws windows to PNG and
// the test driver sends them touches.
//
//   auto window = std::make_shared<UIWindow>();   // the main screen's bounds
//   window->makeKeyAndVisible();
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/view/UIView.h"


using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

inline constexpr const char* UIWindowDidBecomeVisibleNotification = "UIWindowDidBecomeVisibleNotification";
inline constexpr const char* UIWindowDidBecomeHiddenNotification = "UIWindowDidBecomeHiddenNotification";

class UIWindow : public UIView {
    JV_CLASS(UIWindow, UIView)
public:
    // A hidden window covering the main screen.
    UIWindow();
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    UIWindowLevel windowLevel() const { return m_level; }
    void setWindowLevel(UIWindowLevel level) { m_level = level; }
    bool isKeyWindow() const;
    void makeKeyWindow();
    void makeKeyAndVisible();
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    // The controller whose view fills the window. Kept as a responder so
    // the controller layer can plug in; it installs its view through the
    // installer it registers.
    std::shared_ptr<UIResponder> rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<UIResponder> controller);
    using RootControllerInstaller = std::function<void(UIWindow& window, UIResponder* old, UIResponder* now)>;
    static void setRootViewControllerInstaller(RootControllerInstaller installer);

    UIResponder* firstResponder() const { return m_firstResponder; }
    // Tells the keyboard (UIKeyboard) when text input starts or ends.
    void setFirstResponder(UIResponder* responder);

    // Posts UIWindowDidBecomeVisibleNotification or
    // UIWindowDidBecomeHiddenNotification (object: the window) on a change.
    void setHidden(bool hidden) override;

    UIEdgeInsets safeAreaInsets() const override;

    // Touch delivery (the test driver and the app's input feed this).
    void sendTouches(const std::vector<std::shared_ptr<UITouch>>& touches, UITouchPhase phase);

    // Visible windows, back to front.
    static std::vector<std::shared_ptr<UIWindow>> windows();
    static std::shared_ptr<UIWindow> keyWindow();
    // The front-most visible window that takes a touch at a screen point.
    static std::shared_ptr<UIWindow> windowAtPoint(CGPoint screenPoint);

protected:
    UIWindow* asWindow() const override { return const_cast<UIWindow*>(this); }
    UIResponder* nextResponder() const override { return nullptr; }

private:
    void registerWindow();

    UIWindowLevel m_level { UIWindowLevelNormal };
    UIResponder* m_firstResponder { nullptr };
    std::shared_ptr<UIResponder> m_rootViewController;
    std::uint64_t m_order { 0 };
};
