#include "uikit/core/UIScreenJVNotch.h"

#include <mutex>
#include <optional>

#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

struct NotchState {
    std::mutex lock;
    std::optional<bool> notch;
    // The screen the answer was read on: a screen that changes (the desktop
    // window turned, a test's own screen) is asked again, or a bar placed
    // for the old one sits a status bar too high or too low.
    CGRect bounds;
    UIEdgeInsets safeArea;
    // The window made for the test when the app had none; kept so the key
    // window stays alive whether or not the delegate keeps it.
    std::shared_ptr<UIWindow> madeWindow;
};

NotchState& state()
{
    static NotchState& s = *new NotchState();
    return s;
}

bool computeNotch(NotchState& s)
{
    auto app = UIApplication::sharedApplication();
    auto key = app->keyWindow();
    if (!key) {
        key = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        key->setBackgroundColor(UIColor::whiteColor());
        if (auto delegate = app->delegate())
            delegate->setWindow(key);
        key->makeKeyWindow();
        s.madeWindow = key;
    }
    return key->safeAreaInsets().bottom > 0;
}

} // namespace

bool jv_isNotchScreen()
{
    if (UIDevice::currentDevice()->systemVersionNumber() < 11)
        return false;
    auto& s = state();
    std::lock_guard guard(s.lock);
    auto screen = UIScreen::mainScreen();
    CGRect bounds = screen->bounds();
    UIEdgeInsets safeArea = screen->safeAreaInsets();
    bool sameScreen = bounds == s.bounds && safeArea.top == s.safeArea.top && safeArea.left == s.safeArea.left
        && safeArea.bottom == s.safeArea.bottom && safeArea.right == s.safeArea.right;
    if (!s.notch || !sameScreen) {
        s.notch = computeNotch(s);
        s.bounds = bounds;
        s.safeArea = safeArea;
    }
    return *s.notch;
}

void jv_forgetNotchScreen()
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.notch.reset();
    s.madeWindow.reset();
}
