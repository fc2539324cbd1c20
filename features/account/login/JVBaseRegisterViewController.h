#pragma once
// JVBaseRegisterViewController: what every registration container shares:
// the country and account it was opened with, and the account region of
// the registration. The region is derived from the country's calling code
// when the container loads and on every country change; a region picked on
// the region screen (the bar's right item) replaces it until the next
// country change. Subclasses hold the pages and pass the region on in
// registerRegionDidChanged.
//
// Thread-safety: main thread only.

#include <string>

#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "features/account/login/JVSelectCountryView.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"

class JVBaseRegisterViewController : public JXBaseViewController,
                                     public JVSelectCountryDelegate,
                                     public JVLoginSelectRegionDelegate,
                                     public JVNavigationBarScreenProtocol {
    JV_CLASS(JVBaseRegisterViewController, JXBaseViewController)
public:
    // Transparent bar, white page, and the default region of the country
    // (`countryAbb`, else the device's country).
    void viewDidLoad() override;

    const std::string& countryAbb() const { return m_countryAbb; }
    void setCountryAbb(const std::string& abb) { m_countryAbb = abb; }
    const std::string& account() const { return m_account; }
    void setAccount(const std::string& account) { m_account = account; }
    const std::string& currentCountryCode() const { return m_currentCountryCode; }
    const std::string& registerRegion() const { return m_registerRegion; }

    void refreshDefaultRegion(const std::string& code);
    void updateRegisterRegion(const JVRegionModel& model);
    virtual void registerRegionDidChanged() {}
    virtual std::string _regionName(const std::string& region) const
    {
        (void)region;
        return "";
    }
    void regionDidChanged(const JVRegionModel& model) override { updateRegisterRegion(model); }

    // The region screen for the current calling code and region.
    bool respondsToNaviRightItemAction() const override { return true; }
    void jv_naviRightItemAction(const JVNavigationBarItemPtr& item) override;
    void jv_naviRightItemAction() { jv_naviRightItemAction(nullptr); }

protected:
    // The calling code of `abb`, empty when the list has no such country.
    static std::string countryCodeOf(const std::string& abb);

private:
    std::string m_countryAbb;
    std::string m_account;
    std::string m_currentCountryCode;
    std::string m_registerRegion;
};
