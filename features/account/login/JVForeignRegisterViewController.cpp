#include "features/account/login/JVForeignRegisterViewController.h"

#include <algorithm>
#include <cmath>

#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/country/JXCountryService.h"

JV_REGISTER_CLASS(JVForeignRegisterViewController);
JV_INSTANCE_VARIABLES(JVForeignRegisterViewController, m_scrollView, m_emailLabel, m_phoneLabel, m_titleView, m_redLine)

namespace {

std::shared_ptr<UILabel> registerTabLabel(const std::string& text, const char* identifier, int tag)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setTag(tag);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setUserInteractionEnabled(true);
    label->setAccessibilityIdentifier(identifier);
    return label;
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
    // A developer can force the tabs for any country with mobile sign-up.
    m_debugForeign = false;
    JVDebugExecute::debugSettingKey("DEBUG_FOREIGN_MODE", [this] { m_debugForeign = true; });
    // The pages exist before the base derives the region, which they get.
    auto me = sharedFromThis<JVForeignRegisterViewController>();
    std::weak_ptr<JVForeignRegisterViewController> weak = me;
    m_emailVC = std::make_shared<JVRegisterViewController>(JVRegisterTypeEmail);
    m_emailVC->setShowCountryCode(false);
    m_phoneVC = std::make_shared<JVRegisterViewController>(JVRegisterTypePhone);
    long kinds = JVLoginModuleUIConfigBiz::loginAndRegisterType();
    m_registerVC = std::make_shared<JVRegisterViewController>(
        kinds == 0 ? JVRegisterTypePhone : kinds == 1 ? JVRegisterTypeEmail : JVRegisterTypeAll);
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC }) {
        if (!countryAbb().empty())
            page->setCountryAbb(countryAbb());
        page->setDelegate(std::static_pointer_cast<JVSelectCountryDelegate>(me));
    }
    if (!account().empty())
        m_registerVC->setAccount(account());
    JVBaseRegisterViewController::viewDidLoad();

    m_titleView = std::make_shared<UIView>();
    m_emailLabel = registerTabLabel(jv_localized("login_email"), "register_tab_email", kEmailTag);
    m_phoneLabel = registerTabLabel(jv_localized("login_phone"), "register_tab_phone", kPhoneTag);
    m_redLine = std::make_shared<UIView>(CGRect::make(0, 0, 10, 3));
    m_redLine->layer()->setCornerRadius(1.5);
    m_redLine->setClipsToBounds(true);
    auto theme = JVTheme::theme();
    m_redLine->setBackgroundColor(theme && theme->primary_button_bg_color() ? theme->primary_button_bg_color() : JV_HexColor(0xFF4800));
    for (const auto& label : { m_emailLabel, m_phoneLabel }) {
        setLabel(*label, false);
        m_titleView->addSubview(label);
        int page = label->tag() - kEmailTag;
        label->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, page](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->showPage(page);
        }));
    }
    m_titleView->addSubview(m_redLine);
    sizeTabs();
    m_redLine->setFrame(CGRect::make(0, m_emailLabel->frame().maxY() + 3, 10, 3));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithCustomView(m_titleView));
    setLabel(*m_emailLabel, true);

    addPage(m_registerVC, view());
    m_scrollView = std::make_shared<UIScrollView>(view()->bounds());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    // The pages lay themselves out below the bar; the scroll view adds nothing.
    m_scrollView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    m_scrollView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(me));
    view()->addSubview(m_scrollView);
    addPage(m_emailVC, m_scrollView);
    addPage(m_phoneVC, m_scrollView);
    placePages();

    // The device's own country decides the pages, whatever the route said.
    auto current = JXCountryService::getCurrentCountryModel();
    selectSuitableVCWithCountryCode(current ? current->countryCode : currentCountryCode());
    if (!account().empty()) {
        if (JVLoginModuleBiz::isPhoneFormat(account())) {
            m_phoneVC->setAccount(account());
            // Only the tabs offer a way back, so only they move to the phone page.
            if (m_layout == Layout::Tabs)
                showPage(1);
        } else {
            m_emailVC->setAccount(account());
        }
    }
}

void JVForeignRegisterViewController::viewDidLayoutSubviews()
{
    JVBaseRegisterViewController::viewDidLayoutSubviews();
    placePages();
}

void JVForeignRegisterViewController::placePages()
{
    if (!m_scrollView)
        return;
    CGRect bounds = view()->bounds();
    double width = bounds.size.width;
    m_registerVC->view()->setFrame(bounds);
    m_scrollView->setFrame(bounds);
    m_scrollView->setContentSize({ 2 * width, bounds.size.height });
    m_emailVC->view()->setFrame(CGRect::make(0, 0, width, bounds.size.height));
    m_phoneVC->view()->setFrame(CGRect::make(width, 0, width, bounds.size.height));
    m_scrollView->setContentOffset({ width * m_page, 0 });
}

void JVForeignRegisterViewController::addPage(const std::shared_ptr<JVRegisterViewController>& page,
    const std::shared_ptr<UIView>& into)
{
    addChildViewController(page);
    into->addSubview(page->view());
    page->didMoveToParentViewController(this);
}

void JVForeignRegisterViewController::sizeTabs()
{
    // Each label fits its text in its present style, so neither state cuts it.
    CGSize email = m_emailLabel->sizeThatFits(CGSize { 200, 22 });
    CGSize phone = m_phoneLabel->sizeThatFits(CGSize { 200, 22 });
    m_emailLabel->setFrame(CGRect::make(0, 7, email.width + 2, 22));
    m_phoneLabel->setFrame(CGRect::make(m_emailLabel->frame().maxX() + 22, 7, phone.width + 2, 22));
    m_titleView->setFrame(CGRect::make(0, 0, m_phoneLabel->frame().maxX(), 33));
}

void JVForeignRegisterViewController::setLabel(UILabel& label, bool selected)
{
    label.setFont(selected ? UIFont::boldSystemFontOfSize(16) : UIFont::systemFontOfSize(15));
    label.setTextColor(JV_HexColor(selected ? 0x22242C : 0x444444));
    if (m_titleView && m_emailLabel && m_phoneLabel)
        sizeTabs();
    if (!selected || !m_redLine)
        return;
    // The line glides between the tabs, but lands at once the first time.
    double centre = label.frame().midX();
    auto line = m_redLine;
    auto move = [line, centre] {
        CGRect frame = line->frame();
        frame.origin.x = centre - frame.size.width / 2;
        line->setFrame(frame);
    };
    if (m_redLine->frame().origin.x != 0)
        UIView::animateWithDuration_animations(0.1, move);
    else
        move();
}

void JVForeignRegisterViewController::showPage(int page)
{
    m_page = page == 0 ? 0 : 1;
    setLabel(*m_emailLabel, m_page == 0);
    setLabel(*m_phoneLabel, m_page == 1);
    m_scrollView->setContentOffset({ view()->bounds().size.width * m_page, 0 });
    hideOffscreenPage();
}

void JVForeignRegisterViewController::hideOffscreenPage()
{
    // The page scrolled out of sight takes no touches, focus or finding;
    // a drag shows both again while they move.
    m_emailVC->view()->setHidden(m_page != 0);
    m_phoneVC->view()->setHidden(m_page != 1);
    m_registerVC->view()->setHidden(m_layout != Layout::Single);
}

void JVForeignRegisterViewController::scrollViewWillBeginDragging(UIScrollView&)
{
    if (auto page = visiblePage())
        page->endEditing();
    m_emailVC->view()->setHidden(false);
    m_phoneVC->view()->setHidden(false);
}

void JVForeignRegisterViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    double width = view()->bounds().size.width;
    if (width <= 0)
        return;
    int page = static_cast<int>(std::floor(scrollView.contentOffset().x / width));
    m_page = page == 0 ? 0 : 1;
    setLabel(*m_emailLabel, m_page == 0);
    setLabel(*m_phoneLabel, m_page == 1);
    hideOffscreenPage();
}

void JVForeignRegisterViewController::selectSuitableVCWithCountryCode(const std::string& code)
{
    m_layout = layoutFor(code, JVLoginModuleUIConfigBiz::loginAndRegisterType(), m_debugForeign);
    m_emailVC->setPageTitle(jv_localized(m_layout == Layout::EmailOnly ? "login_register" : "login_register_by_email"));
    switch (m_layout) {
    case Layout::Tabs:
        hideOffscreenPage();
        m_titleView->setHidden(false);
        m_scrollView->setHidden(false);
        m_scrollView->setScrollEnabled(true);
        break;
    case Layout::Single:
        hideOffscreenPage();
        m_titleView->setHidden(true);
        m_scrollView->setScrollEnabled(false);
        m_scrollView->setHidden(true);
        break;
    case Layout::EmailOnly:
        m_titleView->setHidden(true);
        m_scrollView->setHidden(false);
        showPage(0);
        m_scrollView->setScrollEnabled(false);
        break;
    }
}

std::shared_ptr<JVRegisterViewController> JVForeignRegisterViewController::visiblePage() const
{
    if (m_layout == Layout::Single)
        return m_registerVC;
    if (m_layout == Layout::Tabs && m_page == 1)
        return m_phoneVC;
    return m_emailVC;
}

void JVForeignRegisterViewController::registerRegionDidChanged()
{
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC })
        if (page)
            page->setRegisterRegion(registerRegion());
}

void JVForeignRegisterViewController::countryAbbDidChanged(const std::string& abb)
{
    for (const auto& page : { m_emailVC, m_phoneVC, m_registerVC })
        page->setCountryAbb(abb);
    refreshDefaultRegion(countryCodeOf(abb));
}

void JVForeignRegisterViewController::countryAbbDidChanged_countryCode(const std::string&, const std::string& code)
{
    selectSuitableVCWithCountryCode(code);
}
