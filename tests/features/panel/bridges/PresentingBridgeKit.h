#pragma once
// A bridge kit that presents screens for real, over a host screen in a
// window of its own, so modules' pickers and alerts can be found and
// tapped; that records share sheets; and whose Bluetooth central state is a
// field.
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

class PresentingBridgeKit : public FakeBridgeKit {
public:
    PresentingBridgeKit()
    {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
    }
    ~PresentingBridgeKit() override { window->setHidden(true); }

    bool presentViewController(const std::shared_ptr<UIViewController>& controller) override
    {
        if (!canPresent)
            return false;
        top()->presentViewController(controller, false);
        return true;
    }
    std::int64_t bluetoothCentralState() override { return centralState; }
    bool presentShareSheet(const Value::Array& items) override
    {
        shareSheets.push_back(items);
        return true;
    }

    // The top-most presented screen; the host when nothing is presented.
    std::shared_ptr<UIViewController> top() const
    {
        auto screen = host;
        while (auto next = screen->presentedViewController())
            screen = next;
        return screen;
    }
    template<class T> std::shared_ptr<T> presented() const { return std::dynamic_pointer_cast<T>(top()); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> host;
    std::vector<Value::Array> shareSheets;
    bool canPresent { true };
    std::int64_t centralState { 2 };
};
