#pragma once
// UIKeyboardManager: the app-wide keyboard behaviour a screen need not
// build itself: with resign-on-touch-outside on, a touch that begins
// outside the field being typed in closes the keyboard, the field
// resigning before the touch reaches what was hit. Touches on another
// field, on a control or on the navigation bar keep it: they act on what
// is typed (a show-password eye, a send button, Back). So does any touch
// while the field is a dialog's (an alert controller's, or inside a view
// passed to keepTypingOnTouchesIn): tapping its title ends no typing.
//
//   auto keyboard = UIKeyboardManager::sharedManager();
//   keyboard->setEnable(true);
//   keyboard->setEnableAutoToolbar(false);
//   keyboard->setShouldResignOnTouchOutside(true);
//
// The toolbar setting is kept for the screens that read it; the desktop
// draws no toolbar above its keyboard.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

class UIView;
class UIWindow;

class UIKeyboardManager {
public:
    static std::shared_ptr<UIKeyboardManager> sharedManager();

    bool isEnabled() const { return m_enabled; }
    void setEnable(bool enabled) { m_enabled = enabled; }
    bool isAutoToolbarEnabled() const { return m_autoToolbar; }
    void setEnableAutoToolbar(bool enabled) { m_autoToolbar = enabled; }
    bool shouldResignOnTouchOutside() const { return m_resignOnTouchOutside; }
    void setShouldResignOnTouchOutside(bool resign) { m_resignOnTouchOutside = resign; }

    // Fields inside `dialog` keep their typing on any touch (held weakly).
    void keepTypingOnTouchesIn(const std::shared_ptr<UIView>& dialog);

    // A touch began in `window` on `hit` (UIWindow calls this); true when
    // it closed the keyboard.
    bool touchBegan(UIWindow& window, const UIView* hit);

    // Off again, as at launch (tests).
    void reset();

private:
    bool m_enabled { false };
    bool m_autoToolbar { true };
    bool m_resignOnTouchOutside { false };
    std::vector<std::weak_ptr<UIView>> m_keepTypingIn;
};
