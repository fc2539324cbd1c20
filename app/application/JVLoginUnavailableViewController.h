#pragma once
// JVLoginUnavailableViewController: what a signed-out user sees in a build
// whose module list has no login module: the brand's name and a plain
// statement that this build cannot sign in. It never asks for an account.
//
// Thread-safety: main thread only.

#include "platform/uikit/controllers/UIViewController.h"

class JVLoginUnavailableViewController : public UIViewController {
    JV_CLASS(JVLoginUnavailableViewController, UIViewController)
public:
    static constexpr const char* kAccessibilityIdentifier = "jv_login_unavailable";
    void viewDidLoad() override;
};
