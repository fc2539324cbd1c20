#pragma once
// JVForeignRegisterViewController: the registration screen ("registernew").
// By the device's country and the brand it shows two tabs, e-mail and
// phone ("register_tab_email", "register_tab_phone"), paged side by side
// in a scroll view that the user may also drag; one combined page; or the
// e-mail page alone (countries without mobile registration). The account
// region of the registration is the base container's, passed to every
// page. A country changed on one page is given to the others (the account
// is not).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVBaseRegisterViewController.h"
#include "features/account/login/JVRegisterViewController.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UILabel;

class JVForeignRegisterViewController : public JVBaseRegisterViewController, public UIScrollViewDelegate {
    JV_CLASS(JVForeignRegisterViewController, JVBaseRegisterViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    enum class Layout { Tabs, Single, EmailOnly };
    static constexpr int kEmailTag = 10001;
    static constexpr int kPhoneTag = 10002;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Which pages a calling code gets, for a brand's login kinds (0 phone,
    // 1 e-mail, 2 both) and its mobile-registration countries.
    static Layout layoutFor(const std::string& code, long loginKinds, bool debugForeign);
    Layout layout() const { return m_layout; }
    // 0 e-mail tab, 1 phone tab: selects its label and scrolls to it.
    void showPage(int page);
    int shownPage() const { return m_page; }

    void registerRegionDidChanged() override;
    void countryAbbDidChanged(const std::string& abb) override;
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override;

    // A drag ends editing; where it comes to rest picks the tab.
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    std::shared_ptr<JVRegisterViewController> emailVC() const { return m_emailVC; }
    std::shared_ptr<JVRegisterViewController> phoneVC() const { return m_phoneVC; }
    std::shared_ptr<JVRegisterViewController> registerVC() const { return m_registerVC; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<UIView> redLine() const { return m_redLine; }
    // The page the user sees now.
    std::shared_ptr<JVRegisterViewController> visiblePage() const;

private:
    void addPage(const std::shared_ptr<JVRegisterViewController>& page, const std::shared_ptr<UIView>& into);
    void selectSuitableVCWithCountryCode(const std::string& code);
    void setLabel(UILabel& label, bool selected);
    void sizeTabs();
    void placePages();
    void hideOffscreenPage();

    Layout m_layout { Layout::Tabs };
    // Debug mode with "DEBUG_FOREIGN_MODE" on, read once the page loads.
    bool m_debugForeign { false };
    int m_page { 0 };
    std::shared_ptr<JVRegisterViewController> m_emailVC;
    std::shared_ptr<JVRegisterViewController> m_phoneVC;
    std::shared_ptr<JVRegisterViewController> m_registerVC;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UILabel> m_emailLabel;
    std::shared_ptr<UILabel> m_phoneLabel;
    std::shared_ptr<UIView> m_redLine;
};
