#include "features/account/login/JVWeakSmsLoginRegisterViewController.h"

#include "features/account/login/JVLoginModuleBiz.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVWeakSmsLoginRegisterViewController);
JV_INSTANCE_VARIABLES(JVWeakSmsLoginRegisterViewController, m_scrollView, m_changeButton, m_changeView)

std::shared_ptr<JVRegisterViewController> JVWeakSmsLoginRegisterViewController::emailVC()
{
    if (!m_emailVC) {
        m_emailVC = std::make_shared<JVRegisterViewController>(JVRegisterTypeEmail);
        m_emailVC->setShowCountryCode(false);
        if (!countryAbb().empty())
            m_emailVC->setCountryAbb(countryAbb());
        m_emailVC->setDelegate(
            std::static_pointer_cast<JVSelectCountryDelegate>(sharedFromThis<JVWeakSmsLoginRegisterViewController>()));
    }
    return m_emailVC;
}

std::shared_ptr<JVRegisterViewController> JVWeakSmsLoginRegisterViewController::phoneVC()
{
    if (!m_phoneVC) {
        m_phoneVC = std::make_shared<JVRegisterViewController>(JVRegisterTypePhone);
        if (!countryAbb().empty())
            m_phoneVC->setCountryAbb(countryAbb());
        m_phoneVC->setDelegate(
            std::static_pointer_cast<JVSelectCountryDelegate>(sharedFromThis<JVWeakSmsLoginRegisterViewController>()));
    }
    return m_phoneVC;
}

void JVWeakSmsLoginRegisterViewController::viewDidLoad()
{
    JVBaseRegisterViewController::viewDidLoad();
    auto me = sharedFromThis<JVWeakSmsLoginRegisterViewController>();
    std::weak_ptr<JVWeakSmsLoginRegisterViewController> weak = me;
    m_scrollView = std::make_shared<UIScrollView>(view()->bounds());
    m_scrollView->setContentSize(view()->bounds().size);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    // The pages lay themselves out below the bar; the scroll view adds nothing.
    m_scrollView->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    m_scrollView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(me));
    view()->addSubview(m_scrollView);
    // The phone page first, so the e-mail page lies on top (and hides it).
    for (const auto& page : { phoneVC(), emailVC() }) {
        addChildViewController(page);
        m_scrollView->addSubview(page->view());
        page->didMoveToParentViewController(this);
    }
    phoneVC()->view()->setHidden(true);

    m_changeView = std::make_shared<UIView>();
    m_changeView->setAccessibilityIdentifier("register_change_bar");
    view()->addSubview(m_changeView);
    auto root = view();
    m_changeView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom().leading().trailing().equalTo(root);
        make.height().equalTo(40);
    });
    auto separator = std::make_shared<UIView>();
    separator->setBackgroundColor(JV_HexColor(0xF0F0F0));
    m_changeView->addSubview(separator);
    auto bar = m_changeView;
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(bar);
        make.height().equalTo(1);
    });
    m_changeButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_changeButton->setAccessibilityIdentifier("register_change");
    m_changeButton->setTitle(jv_localized("login_register_change_to_email"), UIControlStateSelected);
    m_changeButton->setTitle(jv_localized("login_register_change_to_phone"), UIControlStateNormal);
    m_changeButton->setTitleColor(JV_HexColor(0xA2A3AA), UIControlStateNormal);
    m_changeButton->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    m_changeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->changeLoginType();
    }, UIControlEventTouchUpInside);
    m_changeView->addSubview(m_changeButton);
    m_changeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.leading().equalTo(bar).offset(24);
        make.centerY().equalTo(bar);
    });

    if (!account().empty()) {
        if (JVLoginModuleBiz::isPhoneFormat(account()))
            phoneVC()->setAccount(account());
        else
            emailVC()->setAccount(account());
    }
}

void JVWeakSmsLoginRegisterViewController::viewDidLayoutSubviews()
{
    JVBaseRegisterViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    m_scrollView->setFrame(bounds);
    m_scrollView->setContentSize(bounds.size);
    for (const auto& page : { phoneVC(), emailVC() })
        page->view()->setFrame(CGRect::make(0, 0, bounds.size.width, bounds.size.height));
    view()->bringSubviewToFront(m_changeView.get());
}

void JVWeakSmsLoginRegisterViewController::changeLoginType()
{
    m_changeButton->setSelected(!m_changeButton->isSelected());
    auto to = m_changeButton->isSelected() ? phoneVC() : emailVC();
    auto from = m_changeButton->isSelected() ? emailVC() : phoneVC();
    // The pages trade places at once, and the one behind takes no touches
    // or focus.
    if (auto page = frontPage())
        page->endEditing();
    m_scrollView->bringSubviewToFront(to->view().get());
    to->view()->setHidden(false);
    from->view()->setHidden(true);
}

std::shared_ptr<JVRegisterViewController> JVWeakSmsLoginRegisterViewController::frontPage() const
{
    if (!m_scrollView || m_scrollView->subviews().empty())
        return nullptr;
    auto front = m_scrollView->subviews().back();
    if (m_emailVC && front == m_emailVC->view())
        return m_emailVC;
    if (m_phoneVC && front == m_phoneVC->view())
        return m_phoneVC;
    return nullptr;
}

void JVWeakSmsLoginRegisterViewController::registerRegionDidChanged()
{
    emailVC()->setRegisterRegion(registerRegion());
    phoneVC()->setRegisterRegion(registerRegion());
}

void JVWeakSmsLoginRegisterViewController::countryAbbDidChanged(const std::string& abb)
{
    emailVC()->setCountryAbb(abb);
    phoneVC()->setCountryAbb(abb);
    refreshDefaultRegion(countryCodeOf(abb));
}

void JVWeakSmsLoginRegisterViewController::scrollViewWillBeginDragging(UIScrollView&)
{
    if (auto page = frontPage())
        page->endEditing();
}
