#include "features/account/login/JVForeignRegisterViewController.h"

#include <algorithm>

#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/country/JXCountryService.h"

JV_REGISTER_CLASS(JVForeignRegisterViewController);

namespace {

std::shared_ptr<UILabel> tabLabel(const std::string& text, const char* identifier)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setUserInteractionEnabled(true);
    label->setAccessibilityIdentifier(identifier);
    return label;
}

void setSelected(UILabel& label, bool selected)
{
    label.setFont(selected ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(15));
    label.setTextColor(JV_HexColor(selected ? 0x22242C : 0x444444));
}

} // namespace

JVForeignRegisterViewController::Layout JVForeignRegisterViewController::layoutFor(const std::string& code,
    long loginKinds, bool debugForeign)
{
    auto config = JVCustomConfig::sharedInstance();
    const std::vector<std::string> none;
    const auto& codes = config ? config->supportMobileRegisterCountryCodes() : none;
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        return Layout::EmailOnly;
    if (code == "86" || loginKinds == 2 || debugForeign)
        return Layout::Tabs;
    return Layout::Single;
}

void JVForeignRegisterViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackgroundAlpha(*this, 0);
    setJv_topBarBlurAlpha(*this, 0);
    view()->setBackgroundColor(UIColor::whiteColor());

    auto me = sharedFromThis<JVForeignRegisterViewController>();
    std::weak_ptr<JVForeignRegisterViewController> weak = me;
    m_emailVC = std::make_shared<JVRegisterViewController>(JVRegisterTypeEmail);
    m_emailVC->setShowCountryCode(false);
    m_phoneVC = std::make_shared<JVRegisterViewController>(JVRegisterTypePhone);
    long kinds = JVLoginModuleUIConfigBiz::loginAndRegisterType();
    m_registerVC = std::make_shared<JVRegisterViewController>(
        kinds == 0 ? JVRegisterTypePhone : kinds == 1 ? JVRegisterTypeEmail : JVRegisterTypeAll);
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC }) {
        if (!m_countryAbb.empty())
            page->setCountryAbb(m_countryAbb);
        page->setDelegate(std::static_pointer_cast<JVSelectCountryDelegate>(me));
    }
    if (!m_account.empty())
        m_registerVC->setAccount(m_account);

    std::string code;
    if (!m_countryAbb.empty()) {
        if (auto country = JVLoginModuleBiz::getCountryModelWithAbb(m_countryAbb))
            code = country->countryCode;
    } else if (auto country = JXCountryService::getCurrentCountryModel()) {
        code = country->countryCode;
    }
    refreshDefaultRegion(code);

    m_titleView = std::make_shared<UIView>();
    m_emailLabel = tabLabel(jv_localized("login_email"), "register_tab_email");
    m_phoneLabel = tabLabel(jv_localized("login_phone"), "register_tab_phone");
    m_redLine = std::make_shared<UIView>();
    m_redLine->layer()->setCornerRadius(1.5);
    m_redLine->setClipsToBounds(true);
    auto theme = JVTheme::theme();
    m_redLine->setBackgroundColor(theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : JV_HexColor(0xFF4800));
    m_titleView->addSubview(m_emailLabel);
    m_titleView->addSubview(m_phoneLabel);
    m_titleView->addSubview(m_redLine);
    m_emailLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->showPage(0);
    }));
    m_phoneLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->showPage(1);
    }));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithCustomView(m_titleView));

    for (const auto& page : { m_registerVC, m_emailVC, m_phoneVC })
        addPage(page);
    // The device's own country decides the pages, whatever the route said.
    auto current = JXCountryService::getCurrentCountryModel();
    selectSuitableVCWithCountryCode(current ? current->countryCode : code);
    if (!m_account.empty()) {
        if (JVLoginModuleBiz::isPhoneFormat(m_account)) {
            m_phoneVC->setAccount(m_account);
            if (m_layout == Layout::Tabs)
                showPage(1);
        } else {
            m_emailVC->setAccount(m_account);
        }
    }
}

void JVForeignRegisterViewController::addPage(const std::shared_ptr<JVRegisterViewController>& page)
{
    addChildViewController(page);
    page->view()->setFrame(view()->bounds());
    view()->addSubview(page->view());
    page->didMoveToParentViewController(this);
}

void JVForeignRegisterViewController::styleTabs()
{
    setSelected(*m_emailLabel, m_page == 0);
    setSelected(*m_phoneLabel, m_page == 1);
    CGSize email = m_emailLabel->sizeThatFits(CGSize { 200, 22 });
    CGSize phone = m_phoneLabel->sizeThatFits(CGSize { 200, 22 });
    m_emailLabel->setFrame(CGRect::make(0, 7, email.width + 2, 22));
    m_phoneLabel->setFrame(CGRect::make(email.width + 2 + 22, 7, phone.width + 2, 22));
    m_titleView->setFrame(CGRect::make(0, 0, m_phoneLabel->frame().maxX(), 33));
    const auto& selected = m_page == 0 ? m_emailLabel : m_phoneLabel;
    m_redLine->setFrame(CGRect::make(selected->frame().midX() - 5, selected->frame().maxY() + 3, 10, 3));
}

void JVForeignRegisterViewController::showPage(int page)
{
    m_page = page;
    bool tabs = m_layout == Layout::Tabs;
    m_registerVC->view()->setHidden(m_layout != Layout::Single);
    m_emailVC->view()->setHidden(m_layout == Layout::Single || (tabs && page != 0));
    m_phoneVC->view()->setHidden(!tabs || page != 1);
    m_titleView->setHidden(!tabs);
    styleTabs();
    if (auto page = visiblePage())
        page->endEditing();
}

void JVForeignRegisterViewController::selectSuitableVCWithCountryCode(const std::string& code)
{
    bool debugForeign = false;
    m_layout = layoutFor(code, JVLoginModuleUIConfigBiz::loginAndRegisterType(), debugForeign);
    m_emailVC->setPageTitle(jv_localized(m_layout == Layout::EmailOnly ? "login_register" : "login_register_by_email"));
    showPage(m_layout == Layout::Tabs ? m_page : 0);
}

std::shared_ptr<JVRegisterViewController> JVForeignRegisterViewController::visiblePage() const
{
    if (m_layout == Layout::Single)
        return m_registerVC;
    if (m_layout == Layout::Tabs && m_page == 1)
        return m_phoneVC;
    return m_emailVC;
}

void JVForeignRegisterViewController::refreshDefaultRegion(const std::string& code)
{
    m_currentCountryCode = code;
    JVRegionModel model;
    model.region = JarvoSmartUser::sharedInstance()->getDefaultRegionWithCountryCode(code);
    updateRegisterRegion(model);
}

void JVForeignRegisterViewController::updateRegisterRegion(const JVRegionModel& model)
{
    m_registerRegion = model.region;
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC })
        if (page)
            page->setRegisterRegion(m_registerRegion);
}

void JVForeignRegisterViewController::jv_naviRightItemAction()
{
    auto screen = std::make_shared<JVLoginSelectRegionViewController>(m_currentCountryCode, m_registerRegion);
    screen->setIsRegister(true);
    screen->setDelegate(std::static_pointer_cast<JVLoginSelectRegionDelegate>(sharedFromThis<JVForeignRegisterViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(screen, true);
}

void JVForeignRegisterViewController::countryAbbDidChanged(const std::string& abb)
{
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC })
        page->setCountryAbb(abb);
    auto country = JVLoginModuleBiz::getCountryModelWithAbb(abb);
    refreshDefaultRegion(country ? country->countryCode : std::string());
}

void JVForeignRegisterViewController::countryAbbDidChanged_countryCode(const std::string&, const std::string& code)
{
    selectSuitableVCWithCountryCode(code);
}
