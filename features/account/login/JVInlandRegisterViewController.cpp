#include "features/account/login/JVInlandRegisterViewController.h"

#include "features/account/login/JVLoginModuleUIConfigBiz.h"

JV_REGISTER_CLASS(JVInlandRegisterViewController);

std::shared_ptr<JVRegisterViewController> JVInlandRegisterViewController::registerVC()
{
    if (!m_registerVC) {
        long kinds = JVLoginModuleUIConfigBiz::loginAndRegisterType();
        m_registerVC = std::make_shared<JVRegisterViewController>(
            kinds == 0 ? JVRegisterTypePhone : kinds == 1 ? JVRegisterTypeEmail : JVRegisterTypeAll);
        if (!countryAbb().empty())
            m_registerVC->setCountryAbb(countryAbb());
        if (!account().empty())
            m_registerVC->setAccount(account());
        m_registerVC->setDelegate(
            std::static_pointer_cast<JVSelectCountryDelegate>(sharedFromThis<JVInlandRegisterViewController>()));
    }
    return m_registerVC;
}

void JVInlandRegisterViewController::viewDidLoad()
{
    JVBaseRegisterViewController::viewDidLoad();
    auto page = registerVC();
    addChildViewController(page);
    view()->addSubview(page->view());
    page->didMoveToParentViewController(this);
}

void JVInlandRegisterViewController::viewDidLayoutSubviews()
{
    JVBaseRegisterViewController::viewDidLayoutSubviews();
    registerVC()->view()->setFrame(view()->bounds());
}

void JVInlandRegisterViewController::registerRegionDidChanged()
{
    registerVC()->setRegisterRegion(registerRegion());
}

void JVInlandRegisterViewController::countryAbbDidChanged(const std::string& abb)
{
    refreshDefaultRegion(countryCodeOf(abb));
}
