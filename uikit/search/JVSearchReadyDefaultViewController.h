#pragma once
// JVSearchReadyDefaultViewController: the default "ready" overlay of the
// search controller: black at 0.3 alpha, faded to 0.8 while the field is
// active and empty; a tap or a downward swipe on it cancels the search.
//
// Thread-safety: main thread only.

#include "platform/uikit/controllers/UIViewController.h"
#include "uikit/search/JVSearchProtocols.h"

class JVSearchReadyDefaultViewController : public UIViewController, public JVSearchReadyControllerProtocol {
    JV_CLASS(JVSearchReadyDefaultViewController, UIViewController)
public:
    JVSearchReadyDefaultViewController() = default;

    std::shared_ptr<JVSearchController> searchController() const override { return m_controller.lock(); }
    void setSearchController(std::weak_ptr<JVSearchController> c) override { m_controller = std::move(c); }
    void viewDidLoad() override;
    void viewControllerWillAppearWithAnimation(bool animated) override;
    void viewControllerWillDisappearWithAnimation(bool animated) override;

private:
    void cancel();
    std::weak_ptr<JVSearchController> m_controller;
};
