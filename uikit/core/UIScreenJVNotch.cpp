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
    if (!s.notch)
        s.notch = computeNotch(s);
    return *s.notch;
}

void jv_forgetNotchScreen()
{
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.notch.reset();
    s.madeWindow.reset();
}
