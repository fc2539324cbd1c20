#include "features/home/skin/JVSHDefaultTopNaviBarView.h"

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"
#include "features/home/skin/JVSmartHouseSkinImage.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSHDefaultTopNaviBarView);

namespace {

std::shared_ptr<JVSHCommonIViewCallback> topBarCallback(const std::weak_ptr<JVTSViewCallbackProtocol>& delegate)
{
    return std::dynamic_pointer_cast<JVSHCommonIViewCallback>(delegate.lock());
}

} // namespace

std::shared_ptr<UIView> JVSHDefaultTopNaviBarView::getComponentView()
{
    auto bar = std::make_shared<JVSHDefaultTopNaviBarView>(
        CGRectMake(0, 0, JV_ScreenWidth(), JVSHDefaultDeviceListEmptyTipView::navigationHeight()));
    bar->wire();
    return bar;
}

CGSize JVSHDefaultTopNaviBarView::getViewSizeWithEntity(const JVTSViewDataPtr&, CGSize)
{
    return { JV_ScreenWidth(), JVSHDefaultDeviceListEmptyTipView::navigationHeight() };
}

JVSHDefaultTopNaviBarView::JVSHDefaultTopNaviBarView(const CGRect& frame)
    : UIView(frame)
    , m_leftItemView(std::make_shared<UIView>())
    , m_titleLabel(std::make_shared<UILabel>())
    , m_iconImageView(std::make_shared<UIImageView>(UIImage::imageNamed("jv_user_icon_default")))
    , m_arrawImageView(std::make_shared<UIImageView>(jvsh_skin_imageNamed("jv_home_more_arrow")))
    , m_addView(std::make_shared<UIImageView>(jvsh_skin_imageNamed("jv_home_add")))
{
    setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(20, UIFontWeight::Semibold));
    m_titleLabel->setTextColor(jv_colorWithHexString("#22242C"));
    m_titleLabel->setAccessibilityIdentifier("homepage_home_name");
    m_iconImageView->layer()->setCornerRadius(16);
    m_iconImageView->setClipsToBounds(true);
    m_leftItemView->addSubview(m_titleLabel);
    m_leftItemView->addSubview(m_arrawImageView);
    m_leftItemView->addSubview(m_iconImageView);
    addSubview(m_leftItemView);
    m_addView->setUserInteractionEnabled(true);
    m_addView->setAccessibilityIdentifier("homepage_add");
    addSubview(m_addView);
}

void JVSHDefaultTopNaviBarView::wire()
{
    std::weak_ptr<JVSHDefaultTopNaviBarView> weak = weakFromThis<JVSHDefaultTopNaviBarView>();
    m_leftItemView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->leftTapped();
    }));
    m_addView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->addTapped();
    }));
}

void JVSHDefaultTopNaviBarView::leftTapped()
{
    auto callback = topBarCallback(m_eventDelegate);
    if (!callback)
        return;
    if (m_leftViewType == kAvatar)
        callback->viewComponentTriggerUserIconAction(*this);
    else if (m_leftViewType == kHomeName)
        callback->viewComponentTriggerHomeSelectAction(*this);
}

void JVSHDefaultTopNaviBarView::addTapped()
{
    if (auto callback = topBarCallback(m_eventDelegate))
        callback->viewComponentTriggerAddDeviceAction(*this);
}

void JVSHDefaultTopNaviBarView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header)
        return;
    if (header->onlyOneHome || header->hasNoHome) {
        m_leftViewType = kAvatar;
        setBackgroundColor(jv_colorWithHexString("#F8F8F8"));
    } else {
        m_leftViewType = kHomeName;
        if (!header->currentHomeName.empty())
            m_titleLabel->setText(header->currentHomeName);
    }
    m_titleLabel->setHidden(m_leftViewType != kHomeName);
    m_arrawImageView->setHidden(m_leftViewType != kHomeName);
    m_iconImageView->setHidden(m_leftViewType != kAvatar);
    setNeedsLayout();
}

void JVSHDefaultTopNaviBarView::layoutSubviews()
{
    CGFloat height = bounds().size.height;
    CGFloat lineCentre = height - 22;
    m_addView->setFrame(CGRectMake(bounds().size.width - 16 - 24, lineCentre - 12, 24, 24));
    CGFloat maxTitle = bounds().size.width - 16 - 20 - 24 - 16 - 12;
    CGSize title = m_titleLabel->sizeThatFits(CGSize { maxTitle, 30 });
    title.width = std::min(title.width, maxTitle);
    m_titleLabel->setFrame(CGRectMake(0, 0, title.width, 30));
    m_arrawImageView->setFrame(CGRectMake(title.width + 6, 13.5, 6, 3));
    m_iconImageView->setFrame(CGRectMake(0, -1, 32, 32));
    CGFloat leftWidth = m_leftViewType == kAvatar ? 32 : title.width + 12;
    m_leftItemView->setFrame(CGRectMake(16, lineCentre - 15, leftWidth, 30));
}
