#pragma once
// The module manager's view of the application's windows at launch, over
// the shared UIApplication and its delegate.

#include "modulekit/JVModuleWindowHost.h"

class AppWindowHost : public JVModuleWindowHost {
public:
    bool hasKeyWindow() const override;
    std::shared_ptr<UIWindow> delegateWindow() const override;
    void setDelegateWindow(const std::shared_ptr<UIWindow>& window) override;
    std::shared_ptr<UIWindow> makeWhiteScreenWindow() override;
    void makeKeyWindow(const std::shared_ptr<UIWindow>& window) override;
};
