/*
 * Shows either a title with an arrow or a round avatar, all built up front and switched by hiding.
 * wire makes a single tap recogniser, and setLeftViewType hands it to the whole view or to the
 * avatar. A tap then runs through tap to the block set from outside. sizeThatFits and
 * layoutSubviews reserve the same gap and arrow width, so the two must change together.
 */
#include "features/home/skin/JVSHDefaultTopNaviBarLeftItemView.h"

#include <algorithm>

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultTopNaviBarLeftItemView);

namespace {

constexpr CGFloat kArrowWidth = 10;
constexpr CGFloat kArrowHeight = 6;

CGFloat avatarSide() { return JV_ScreenAdaptionLength(34); }

} // namespace

JVSHDefaultTopNaviBarLeftItemView::JVSHDefaultTopNaviBarLeftItemView()
    : m_titleLabel(std::make_shared<UILabel>())
    , m_iconImageView(std::make_shared<UIImageView>())
    , m_arrawImageView(std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_top_shape")))
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(18));
    m_titleLabel->setTextColor(UIColor::colorWithRed(34 / 255.0, 36 / 255.0, 44 / 255.0));
    m_titleLabel->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->setAccessibilityIdentifier("homepage_family");
    addSubview(m_titleLabel);
    m_arrawImageView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_arrawImageView);
    // Half the side rounds the square into a circle, 17 for a side of 34; the clipping below cuts
    // the picture to it.
    m_iconImageView->layer()->setCornerRadius(avatarSide() / 2);
    m_iconImageView->setClipsToBounds(true);
    // UIKit image views ignore touches by default, and in avatar mode the recogniser sits on this
    // one.
    m_iconImageView->setUserInteractionEnabled(true);
    m_iconImageView->setImage(UIImage::imageNamed("jv_user_icon_default"));
    addSubview(m_iconImageView);
}

// Needs the view already held by a shared_ptr, so it cannot be part of the constructor. The view
// owns the recogniser and the recogniser owns the block, so a strong capture would keep the view
// alive for good.
void JVSHDefaultTopNaviBarLeftItemView::wire()
{
    std::weak_ptr<JVSHDefaultTopNaviBarLeftItemView> weak = weakFromThis<JVSHDefaultTopNaviBarLeftItemView>();
    m_ges = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tap();
    });
    m_leftViewType = kAvatar; // so that the first setting moves the recogniser
    setLeftViewType(kHomeName);
}

// Until wire has run there is no recogniser, and only the visibility changes.
void JVSHDefaultTopNaviBarLeftItemView::setLeftViewType(unsigned type)
{
    m_leftViewType = type;
    if (type == kAvatar) {
        m_titleLabel->setHidden(true);
        m_arrawImageView->setHidden(true);
        m_iconImageView->setHidden(false);
        // Only the avatar answers then, not the empty space beside it.
        if (m_ges) {
            removeGestureRecognizer(m_ges.get());
            m_iconImageView->addGestureRecognizer(m_ges);
        }
    } else if (type == kHomeName) {
        m_titleLabel->setHidden(false);
        m_arrawImageView->setHidden(false);
        m_iconImageView->setHidden(true);
        if (m_ges) {
            m_iconImageView->removeGestureRecognizer(m_ges.get());
            addGestureRecognizer(m_ges);
        }
    }
    setNeedsLayout();
}

void JVSHDefaultTopNaviBarLeftItemView::updateImageUrl(const std::string& url)
{
    jv_setImageWithURL(m_iconImageView, url, UIImage::imageNamed("jv_user_icon_default"));
}

void JVSHDefaultTopNaviBarLeftItemView::updateTitle(const std::string& title)
{
    if (title.empty())
        return;
    m_titleLabel->setText(title);
    setNeedsLayout();
}

void JVSHDefaultTopNaviBarLeftItemView::tap()
{
    if (m_buttonDidClicked)
        m_buttonDidClicked();
}

CGSize JVSHDefaultTopNaviBarLeftItemView::sizeThatFits(CGSize size) const
{
    CGFloat side = avatarSide();
    CGSize title = m_titleLabel->sizeThatFits(CGSize { size.width, side });
    // The title counts in either mode. With a side of 34, a gap of 6 and a title 80 wide this
    // gives 96, or 60 if the caller offers only 60. A width of zero or less sets no limit.
    CGFloat width = std::max(side, title.width + JV_ScreenAdaptionLength(6) + kArrowWidth);
    return { size.width > 0 ? std::min(width, size.width) : width, side };
}

void JVSHDefaultTopNaviBarLeftItemView::layoutSubviews()
{
    CGSize size = bounds().size;
    CGFloat gap = JV_ScreenAdaptionLength(6);
    // The arrow keeps its room and the title gives way: in 60 points with a gap of 6 a title 80
    // wide gets 44, and the arrow runs from 50 to 60. The outer maximum stops a very narrow item
    // from giving a negative width.
    CGFloat titleWidth = std::max<CGFloat>(0, std::min(m_titleLabel->sizeThatFits(size).width, size.width - gap - kArrowWidth));
    m_titleLabel->setFrame(CGRectMake(0, 0, titleWidth, size.height));
    m_arrawImageView->setFrame(CGRectMake(titleWidth + gap, (size.height - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    CGFloat side = avatarSide();
    m_iconImageView->setFrame(CGRectMake(0, (size.height - side) / 2, side, side));
}
