#pragma once
// JVLoginBaseController: the frame of the login, code, registration and
// password screens: a white page under a transparent, untitled bar, a large
// bold title at the top left, and the window-wide cover that blocks every
// touch while a request runs (startLoadingWithButton / stopLoadingWithButton;
// every request path ends in the stop). Subclasses lay out their first
// view below `titleLabel()`.
//
// The cover belongs to the screen: it goes when the stop runs or when the
// screen goes away, so a screen closed mid-request never leaves the window
// blocked.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVLoginButton;
class JVLoginModuleRequestBiz;
class UILabel;

class JVLoginBaseController : public JXBaseViewController {
    JV_CLASS(JVLoginBaseController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kCoverIdentifier = "login_blocking_cover";

    ~JVLoginBaseController() override;

    void viewDidLoad() override;
    // A screen that leaves the window takes its cover with it.
    void viewDidDisappear(bool animated) override;
    virtual void layoutTopBarView();
    virtual void initTitleLabel();
    virtual void makeTitleLabelConstraint();
    // The title label's accessibility identifier.
    virtual std::string titleDesc() const { return ""; }

    std::shared_ptr<UILabel> titleLabel();
    std::string pageTitle();
    void setPageTitle(const std::string& title);
    std::shared_ptr<UIView> disabelView();
    std::shared_ptr<JVLoginModuleRequestBiz> service();

    void startLoadingWithButton(const std::shared_ptr<JVLoginButton>& button);
    void stopLoadingWithButton(const std::shared_ptr<JVLoginButton>& button);
    // Replaces the top screen of the stack, without animation.
    void resetCurrentVC(const std::shared_ptr<UIViewController>& controller);
    // Ends editing in the whole window.
    void endEditing();

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIView> m_disabelView;
    std::shared_ptr<JVLoginModuleRequestBiz> m_service;
};
