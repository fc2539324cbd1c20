#pragma once
// JVWeakSmsLoginRegisterViewController: a registration container for
// brands whose text messages may not arrive: the e-mail page in front, the
// phone page behind it, and a button at the bottom ("register_change")
// that swaps them. Both pages get the country a page reports and the
// account region; the account goes to the page of its format.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/login/JVBaseRegisterViewController.h"
#include "features/account/login/JVRegisterViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UIButton;

class JVWeakSmsLoginRegisterViewController : public JVBaseRegisterViewController, public UIScrollViewDelegate {
    JV_CLASS(JVWeakSmsLoginRegisterViewController, JVBaseRegisterViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Swaps the pages: selected shows the phone page, unselected the e-mail page.
    void changeLoginType();
    // The page in front.
    std::shared_ptr<JVRegisterViewController> frontPage() const;

    void registerRegionDidChanged() override;
    void countryAbbDidChanged(const std::string& abb) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

    std::shared_ptr<JVRegisterViewController> emailVC();
    std::shared_ptr<JVRegisterViewController> phoneVC();
    std::shared_ptr<UIButton> changeButton() const { return m_changeButton; }
    std::shared_ptr<UIView> changeView() const { return m_changeView; }

private:
    std::shared_ptr<JVRegisterViewController> m_emailVC;
    std::shared_ptr<JVRegisterViewController> m_phoneVC;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_changeView;
    std::shared_ptr<UIButton> m_changeButton;
};
