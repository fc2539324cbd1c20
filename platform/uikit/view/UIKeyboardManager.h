#pragma once
// UIKeyboardManager: the app-wide keyboard behaviour a screen need not
// build itself: with resign-on-touch-outside on, a touch that begins
// outside the field being typed in (and on no other field) closes the
// keyboard, the field resigning before the touch reaches what was hit.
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

    // A touch began in `window` on `hit` (UIWindow calls this); true when
    // it closed the keyboard.
    bool touchBegan(UIWindow& window, const UIView* hit);

    // Off again, as at launch (tests).
    void reset();

private:
    bool m_enabled { false };
    bool m_autoToolbar { true };
    bool m_resignOnTouchOutside { false };
};
