#pragma once
// JXBaseViewController: the base of nearly every screen. It takes the
// theme's page background and status-bar style, shows portrait only,
// presents full screen unless told otherwise, carries an empty-state view
// on its root view, records when it was last entered, tells subclasses of
// their first and later appearances, and shows the loading HUD or the
// inline loading line in one call. The navigation kit draws its bar.
//
//   class DevicesScreen : public JXBaseViewController {
//       void viewDidAppearAtFirstTime(bool) override { showProgressView(); load(); }
//       std::optional<std::string> titleForEmptyView() override { return jv_localized("no_devices"); }
//   };
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"

class JXLoadingView;

class JXBaseViewController : public UIViewController {
    JV_CLASS(JXBaseViewController, UIViewController)
public:
    // The theme's status-bar style.
    JXBaseViewController();
    // Screens that take route parameters override it and read their keys;
    // the base neither keeps the dictionary nor takes the theme's style.
    static std::shared_ptr<JXBaseViewController> initWithQuery(const Value& query);
    struct WithQuery {};
    explicit JXBaseViewController(WithQuery);
    // Leaves the default notification centre for every name.
    ~JXBaseViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    virtual void viewDidAppearAtFirstTime(bool animated) { (void)animated; }
    virtual void viewDidAppearNotAtFirstTime(bool animated) { (void)animated; }

    virtual std::optional<std::string> titleForEmptyView() { return std::nullopt; }
    virtual std::optional<std::string> imageNameForEmptyView() { return std::string("jv_list_empty"); }

    void showProgressView();
    void showProgressView(const std::string& message);
    void hideProgressView();
    void showLoadingView();
    void hideLoadingView();
    std::shared_ptr<JXLoadingView> loadingView();
    bool hasLoadingView() const { return m_loadingView != nullptr; }

    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle style);
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden);
    UIStatusBarStyle preferredStatusBarStyle() const override { return m_statusBarStyle; }
    bool prefersStatusBarHidden() const override { return m_statusBarHidden; }
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

    // A style set here wins; else the Info.plist's "JV_ModalPresentationStyle" (0 when absent).
    UIModalPresentationStyle modalPresentationStyle() const override;
    void setJXModalPresentationStyle(UIModalPresentationStyle style);

    bool loadAtFirstTime() const { return m_loadAtFirstTime; }
    std::int64_t enterTime() const { return m_enterTime; }
    const Value& query() const { return m_query; }
    void setQuery(Value query) { m_query = std::move(query); }

private:
    std::shared_ptr<JXLoadingView> m_loadingView;
    Value m_query;
    std::int64_t m_enterTime { 0 };
    UIStatusBarStyle m_statusBarStyle { UIStatusBarStyle::Default };
    bool m_statusBarHidden { false };
    bool m_loadAtFirstTime { false };
};
