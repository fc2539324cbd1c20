/*
 * Keeps a calling code and the registration region derived from it in step, and tells subclasses
 * through registerRegionDidChanged. Default regions and picked ones both go through
 * updateRegisterRegion, so that hook is the one place to follow changes.
 */
#include "features/account/login/JVBaseRegisterViewController.h"

#include "features/account/login/JVLoginModuleBiz.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/graphics/UIColor.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/country/JXCountryService.h"

JV_REGISTER_CLASS(JVBaseRegisterViewController);

std::string JVBaseRegisterViewController::countryCodeOf(const std::string& abb)
{
    auto country = JVLoginModuleBiz::getCountryModelWithAbb(abb);
    return country ? country->countryCode : std::string();
}

void JVBaseRegisterViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarBlurAlpha(*this, 0);
    view()->setBackgroundColor(UIColor::whiteColor());
    std::string code;
    // A given country wins even if the list does not know it: the code is then empty, with no
    // fallback to the device's country. It has to be set before loading, as it is read only here.
    if (!m_countryAbb.empty()) {
        code = countryCodeOf(m_countryAbb);
    } else if (auto country = JXCountryService::getCurrentCountryModel()) {
        code = country->countryCode;
    }
    refreshDefaultRegion(code);
}

void JVBaseRegisterViewController::refreshDefaultRegion(const std::string& code)
{
    // Stored before the region, so an override of the hook already sees the new calling code.
    m_currentCountryCode = code;
    JVRegionModel model;
    model.region = JarvoSmartUser::sharedInstance()->getDefaultRegionWithCountryCode(code);
    model.name = _regionName(model.region);
    updateRegisterRegion(model);
}

void JVBaseRegisterViewController::updateRegisterRegion(const JVRegionModel& model)
{
    m_registerRegion = model.region;
    // Runs on every update, even for an unchanged region, and first during viewDidLoad, when a
    // subclass may not have built its pages yet.
    registerRegionDidChanged();
}

void JVBaseRegisterViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    auto screen = std::make_shared<JVLoginSelectRegionViewController>(m_currentCountryCode, m_registerRegion);
    screen->setIsRegister(true);
    // The pick comes back through regionDidChanged, which replaces the region but leaves the
    // calling code alone.
    screen->setDelegate(std::static_pointer_cast<JVLoginSelectRegionDelegate>(sharedFromThis<JVBaseRegisterViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(screen, true);
}
