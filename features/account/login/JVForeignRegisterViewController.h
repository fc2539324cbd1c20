#pragma once
// JVForeignRegisterViewController: the registration screen ("registernew").
// It holds the registration pages and the account region of the
// registration (derived from the country's calling code, replaced by a
// region picked on the region screen until the next country change). By
// country and brand it shows two tabs, e-mail and phone
// ("register_tab_email", "register_tab_phone"), one combined page, or the
// e-mail page alone (countries without mobile registration).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "features/account/login/JVRegisterViewController.h"
#include "uikit/base/JXBaseViewController.h"

class UILabel;

class JVForeignRegisterViewController : public JXBaseViewController,
                                        public JVSelectCountryDelegate,
                                        public JVLoginSelectRegionDelegate {
    JV_CLASS(JVForeignRegisterViewController, JXBaseViewController)
public:
    enum class Layout { Tabs, Single, EmailOnly };

    void viewDidLoad() override;

    void setCountryAbb(const std::string& abb) { m_countryAbb = abb; }
    void setAccount(const std::string& account) { m_account = account; }
    const std::string& registerRegion() const { return m_registerRegion; }
    const std::string& currentCountryCode() const { return m_currentCountryCode; }

    // Which pages a calling code gets, for a brand's login kinds (0 phone,
    // 1 e-mail, 2 both) and its mobile-registration countries.
    static Layout layoutFor(const std::string& code, long loginKinds, bool debugForeign);
    Layout layout() const { return m_layout; }
    // 0 e-mail tab, 1 phone tab; the shown page in the tabbed layout.
    void showPage(int page);
    int shownPage() const { return m_page; }

    void refreshDefaultRegion(const std::string& code);
    void updateRegisterRegion(const JVRegionModel& model);
    void regionDidChanged(const JVRegionModel& model) override { updateRegisterRegion(model); }
    void jv_naviRightItemAction();

    void countryAbbDidChanged(const std::string& abb) override;
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override;

    std::shared_ptr<JVRegisterViewController> emailVC() const { return m_emailVC; }
    std::shared_ptr<JVRegisterViewController> phoneVC() const { return m_phoneVC; }
    std::shared_ptr<JVRegisterViewController> registerVC() const { return m_registerVC; }
    // The page the user sees now.
    std::shared_ptr<JVRegisterViewController> visiblePage() const;

private:
    void addPage(const std::shared_ptr<JVRegisterViewController>& page);
    void selectSuitableVCWithCountryCode(const std::string& code);
    void styleTabs();

    std::string m_countryAbb;
    std::string m_account;
    std::string m_currentCountryCode;
    std::string m_registerRegion;
    Layout m_layout { Layout::Tabs };
    int m_page { 0 };
    std::shared_ptr<JVRegisterViewController> m_emailVC;
    std::shared_ptr<JVRegisterViewController> m_phoneVC;
    std::shared_ptr<JVRegisterViewController> m_registerVC;
    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UILabel> m_emailLabel;
    std::shared_ptr<UILabel> m_phoneLabel;
    std::shared_ptr<UIView> m_redLine;
};
