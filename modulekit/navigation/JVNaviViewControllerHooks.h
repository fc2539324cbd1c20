#pragma once
// The navigation kit's steps for every view controller, installed once per
// process when the kit is linked (the platform's stand-in for exchanging
// methods at class load): a title change refreshes the bar's centre item,
// and a controller that does not answer the status bar questions itself
// answers with its resolved status bar settings.
//
// Main thread only.

#include "platform/uikit/controllers/UIViewController.h"

class JVNaviViewControllerHooks : public UIViewControllerHooks {
public:
    void setTitle(UIViewController& controller, std::string title, const TitleSetter& platformSetTitle) override;
    UIStatusBarStyle preferredStatusBarStyle(const UIViewController& controller) override;
    bool prefersStatusBarHidden(const UIViewController& controller) override;
    UIStatusBarAnimation preferredStatusBarUpdateAnimation(const UIViewController& controller) override;

    // Installs the hooks unless they are installed; safe to call often.
    static void install();
};
