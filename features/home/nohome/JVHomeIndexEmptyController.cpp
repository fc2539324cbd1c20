#include "features/home/nohome/JVHomeIndexEmptyController.h"

#include <algorithm>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIVisualEffectView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVHomeIndexEmptyController);
JV_INSTANCE_VARIABLES(JVHomeIndexEmptyController, m_backImageView, m_loadingView, m_loadingContentView, m_errorView,
    m_inviteView, m_loadingImageView, m_errorImageView, m_loadingLabel, m_errorLabel, m_refreshBtn, m_createBtn)

namespace {

double L(double points) { return JV_ScreenAdaptionLength(points); }

std::shared_ptr<UILabel> textLabel(const char* key)
{
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized(key));
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(JV_HexColor(0x495054));
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

std::shared_ptr<UIButton> outlinedButton(const std::string& title, const char* identifier)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize_weight(15, UIFontWeight::Semibold));
    button->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0xC8C9CE), UIControlStateDisabled);
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(JV_HexColor(0xDDDDDD));
    button->layer()->setCornerRadius(L(21));
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

JVHomeIndexEmptyController::JVHomeIndexEmptyController()
    : m_manager(std::make_shared<JarvoSmartHomeManager>())
{
    setHidesBottomBarWhenPushed(true);
}

void JVHomeIndexEmptyController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setJv_topBarHidden(*this, true);
    setJv_topBarPopGestureType(*this, 0);
    initView();
    initData();
}

void JVHomeIndexEmptyController::initView()
{
    auto root = view();
    CGRect bounds = root->bounds();
    double w = bounds.size.width, h = bounds.size.height;
    root->setBackgroundColor(UIColor::whiteColor());
    m_backImageView = std::make_shared<UIImageView>(bounds);
    root->addSubview(m_backImageView);

    // Loading: a 30 x 90 strip sliding through a 30 x 30 window, the text below.
    double loadingH = L(30) + L(20) + 18;
    m_loadingView = std::make_shared<UIView>(CGRect::make(0, h / 2 - loadingH / 2, w, loadingH));
    m_loadingContentView = std::make_shared<UIView>(CGRect::make(w / 2 - L(15), 0, L(30), L(30)));
    m_loadingContentView->setClipsToBounds(true);
    m_loadingImageView = std::make_shared<UIImageView>(CGRect::make(0, 0, L(30), L(90)));
    m_loadingImageView->setImage(UIImage::imageNamed("JVSmartHouse.bundle/empty/jv_home_empty_loading"));
    m_loadingContentView->addSubview(m_loadingImageView);
    m_loadingLabel = textLabel("jv_loading");
    m_loadingLabel->setFrame(CGRect::make(0, L(30) + L(20), w, 18));
    m_loadingView->addSubview(m_loadingContentView);
    m_loadingView->addSubview(m_loadingLabel);
    root->addSubview(m_loadingView);

    // Failed: picture, text, reload button.
    double errorH = L(62) + L(16) + 18 + L(50) + L(42);
    m_errorView = std::make_shared<UIView>(CGRect::make(0, h / 2 - errorH / 2, w, errorH));
    m_errorImageView = std::make_shared<UIImageView>(CGRect::make(w / 2 - L(31), 0, L(62), L(62)));
    m_errorImageView->setImage(UIImage::imageNamed("JVSmartHouse.bundle/empty/jv_home_empty_error"));
    m_errorLabel = textLabel("load_failed_check_network");
    m_errorLabel->setFrame(CGRect::make(0, L(62) + L(16), w, 18));
    m_refreshBtn = outlinedButton(jv_localized("reload"), "home_empty_reload");
    m_refreshBtn->setFrame(CGRect::make(w / 2 - L(57.5), errorH - L(42), L(115), L(42)));
    m_refreshBtn->addTarget(sharedFromThis<JVHomeIndexEmptyController>(),
        [](JVHomeIndexEmptyController& c, UIControl&) { c.onClickRefresh(); }, UIControlEventTouchUpInside);
    m_errorView->addSubview(m_errorImageView);
    m_errorView->addSubview(m_errorLabel);
    m_errorView->addSubview(m_refreshBtn);
    m_errorView->setHidden(true);
    root->addSubview(m_errorView);

    m_inviteView = std::make_shared<UIView>(bounds);
    m_inviteView->setHidden(true);
    root->addSubview(m_inviteView);
}

void JVHomeIndexEmptyController::setBackImage(const UIImagePtr& image)
{
    loadViewIfNeeded();
    m_backImageView->setImage(image);
    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light));
    blur->setFrame(m_backImageView->bounds());
    m_backImageView->addSubview(blur);
}

void JVHomeIndexEmptyController::initData()
{
    m_invitations.clear();
    for (const auto& home : m_manager->homes())
        if (home->dealStatus() == JVSmartHouseHomeBiz::kInvited)
            m_invitations.push_back(home);
    if (m_invitations.empty()) {
        setState(Loading);
        requestAddDefaultHome();
        return;
    }
    buildInvitations();
    setState(Invited);
}

void JVHomeIndexEmptyController::buildInvitations()
{
    auto old = m_inviteView->subviews();
    for (const auto& v : old)
        v->removeFromSuperview();
    double w = m_inviteView->bounds().size.width;
    double rows = double(m_invitations.size());
    double y = m_inviteView->bounds().size.height / 2 - (30 + rows * L(56) + L(24) + L(42)) / 2;
    auto title = textLabel("jv_home_invitations_title");
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setTextColor(JV_HexColor(0x22242C));
    title->setFrame(CGRect::make(0, y, w, 30));
    m_inviteView->addSubview(title);
    y += 30;
    std::weak_ptr<JVHomeIndexEmptyController> weak = weakFromThis<JVHomeIndexEmptyController>();
    for (const auto& home : m_invitations) {
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        row->setTitle(home->name(), UIControlStateNormal);
        row->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        row->setTitleColor(JV_HexColor(0x1A1B21), UIControlStateNormal);
        row->setFrame(CGRect::make(L(40), y + L(6), w - L(80), L(44)));
        // The row leads on: the home screen's own arrow, right after the name.
        double rowW = w - L(80), rowH = L(44);
        CGSize name = row->titleLabel()->sizeThatFits({ rowW - 30, rowH });
        auto arrow = std::make_shared<UIImageView>(
            CGRect::make(std::min(rowW - 7, rowW / 2 + name.width / 2 + 8), rowH / 2 - 5, 7, 10));
        auto picture = UIImage::imageNamed("JVSmartHouse.bundle/jv_house_weather_arrow");
        arrow->setImage(picture ? picture->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
        arrow->setTintColor(JV_HexColor(0x81828B));
        arrow->setUserInteractionEnabled(false);
        row->addSubview(arrow);
        row->setAccessibilityIdentifier("home_empty_invitation");
        row->addTarget([weak, home](UIControl&) {
            JarvoSmartHomeUtil::checkHomeIsPending(home, [weak](bool accept, bool ok) {
                if (auto self = weak.lock(); self && ok && !accept)
                    self->reloadInvitations();
            });
        },
            UIControlEventTouchUpInside);
        m_inviteView->addSubview(row);
        y += L(56);
    }
    m_createBtn = outlinedButton(jv_localized("jv_home_create_home"), "home_empty_create");
    m_createBtn->setFrame(CGRect::make(w / 2 - L(100), y + L(24), L(200), L(42)));
    m_createBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->requestAddDefaultHome();
    },
        UIControlEventTouchUpInside);
    m_inviteView->addSubview(m_createBtn);
}

void JVHomeIndexEmptyController::reloadInvitations()
{
    std::weak_ptr<JVHomeIndexEmptyController> weak = weakFromThis<JVHomeIndexEmptyController>();
    auto refresh = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_invitations.clear();
        for (const auto& home : self->m_manager->homes())
            if (home->dealStatus() == JVSmartHouseHomeBiz::kInvited)
                self->m_invitations.push_back(home);
        // A user who declined stays on the offer: creating a home is theirs to ask.
        self->buildInvitations();
        if (self->m_state == Invited)
            self->setState(Invited);
    };
    m_manager->getHomeListWithSuccess([refresh](const auto&) { refresh(); }, [refresh](const NSError&) { refresh(); });
}

void JVHomeIndexEmptyController::requestAddDefaultHome()
{
    // One creation at a time: a second tap would make a second home.
    if (m_creating)
        return;
    m_creating = true;
    m_refreshBtn->setEnabled(false);
    if (m_createBtn)
        m_createBtn->setEnabled(false);
    std::weak_ptr<JVHomeIndexEmptyController> weak = weakFromThis<JVHomeIndexEmptyController>();
    m_manager->addHomeWithName(
        jv_localized("jv_home_default_home_name"), "", {}, 0, 0,
        [weak](std::int64_t) {
            if (auto self = weak.lock())
                self->answered(true);
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->answered(false);
        });
}

void JVHomeIndexEmptyController::answered(bool ok)
{
    m_creating = false;
    m_refreshBtn->setEnabled(true);
    if (m_createBtn)
        m_createBtn->setEnabled(true);
    setState(ok ? Created : Failed);
}

void JVHomeIndexEmptyController::onClickRefresh() { requestAddDefaultHome(); }

void JVHomeIndexEmptyController::setState(unsigned state)
{
    m_state = state;
    switch (state) {
    case Loading:
        m_inviteView->setHidden(true);
        m_errorView->setHidden(true);
        m_loadingView->setHidden(false);
        if (!m_isAnimating) {
            m_isAnimating = true;
            animated();
        }
        break;
    case Created:
        m_inviteView->setHidden(true);
        m_errorView->setHidden(true);
        m_loadingView->setHidden(false);
        m_isAnimating = false;
        break;
    case Failed:
        m_inviteView->setHidden(true);
        m_errorView->setHidden(false);
        m_loadingView->setHidden(true);
        m_isAnimating = false;
        break;
    case Invited:
        m_inviteView->setHidden(false);
        m_errorView->setHidden(true);
        m_loadingView->setHidden(true);
        m_isAnimating = false;
        break;
    default:
        break;
    }
}

void JVHomeIndexEmptyController::animated()
{
    double side = m_loadingContentView->bounds().size.width;
    m_loadingImageView->setFrame(CGRect::make(0, 0, side, side * 3));
    std::weak_ptr<JVHomeIndexEmptyController> weak = weakFromThis<JVHomeIndexEmptyController>();
    UIView::animateWithDuration_animations_completion(
        1.0,
        [weak, side] {
            if (auto self = weak.lock())
                self->m_loadingImageView->setFrame(CGRect::make(0, side - side * 3, side, side * 3));
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self || self->m_state == Failed)
                return;
            DispatchQueue::main()->after(0.3, [weak] {
                if (auto self = weak.lock(); self && self->m_isAnimating)
                    self->animated();
            });
        });
}
