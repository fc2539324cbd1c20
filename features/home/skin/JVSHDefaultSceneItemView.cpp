/*
 * Stacks a cover picture, a colour mask, an icon and a name in one content view, fills them from a
 * scene and reports taps once the press animation ends. create adds the tap recognizer, so a card
 * built through the constructor alone doesn't react to touches. setDataItem stores a copy of the
 * scene, and tapped carries its own copy through the animation.
 */
#include "features/home/skin/JVSHDefaultSceneItemView.h"

#include "features/home/skin/JVSHWebImage.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"

JV_REGISTER_CLASS(JVSHDefaultSceneItemView);

namespace {

constexpr CGFloat kSceneCardCorner = 6;

// "Forms an address": a scheme and something after it.
bool sceneCardIsAddress(const std::string& text)
{
    auto colon = text.find("://");
    return colon != std::string::npos && colon > 0 && colon + 3 < text.size();
}

} // namespace

JVSHDefaultSceneItemView::JVSHDefaultSceneItemView(const CGRect& frame)
    : UIView(frame)
    , m_contentView(std::make_shared<UIView>())
    , m_maskView(std::make_shared<UIView>())
    , m_backgroundView(std::make_shared<UIImageView>())
    , m_iconImageView(std::make_shared<UIImageView>())
    , m_nameLabel(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    setAccessibilityIdentifier("homepage_scenelist");
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_backgroundView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_backgroundView->setBackgroundColor(UIColor::whiteColor());
    m_backgroundView->layer()->setCornerRadius(kSceneCardCorner);
    m_backgroundView->setClipsToBounds(true);
    m_maskView->setBackgroundColor(UIColor::clearColor());
    m_maskView->layer()->setCornerRadius(kSceneCardCorner);
    m_maskView->setClipsToBounds(true);
    // The card takes the tap wherever it lands, its name included.
    m_maskView->setUserInteractionEnabled(false);
    m_backgroundView->setUserInteractionEnabled(false);
    // Takes effect because setDataItem turns the loaded icon into a template image, which is drawn
    // in the tint colour.
    m_iconImageView->setTintColor(UIColor::whiteColor());
    m_nameLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_nameLabel->setNumberOfLines(2);
    m_nameLabel->setTextColor(UIColor::whiteColor());
    addSubview(m_contentView);
    // The order added is the drawing order: the mask must lie above the cover to colour it and
    // below the icon and name to leave them clear.
    m_contentView->addSubview(m_backgroundView);
    m_contentView->addSubview(m_maskView);
    m_contentView->addSubview(m_iconImageView);
    m_contentView->addSubview(m_nameLabel);
}

std::shared_ptr<JVSHDefaultSceneItemView> JVSHDefaultSceneItemView::create(const CGRect& frame)
{
    auto card = std::make_shared<JVSHDefaultSceneItemView>(frame);
    std::weak_ptr<JVSHDefaultSceneItemView> weak = card;
    card->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    }));
    return card;
}

void JVSHDefaultSceneItemView::layoutSubviews()
{
    CGRect area = bounds();
    m_contentView->setFrame(area);
    m_backgroundView->setFrame(area);
    m_maskView->setFrame(area);
    CGFloat height = area.size.height;
    m_iconImageView->setFrame(CGRectMake(18, (height - 36) / 2, 36, 36));
    CGFloat nameLeft = 18 + 36 + 10;
    // The name runs from 64 to 18 short of the right edge: a card 166 wide leaves 84 for it.
    // Narrow cards stop at 0.
    CGFloat nameWidth = std::max<CGFloat>(0, area.size.width - 18 - nameLeft);
    CGSize fitted = m_nameLabel->sizeThatFits(CGSize { nameWidth, height });
    // Caps the name at the card's height, so the centring below can't give a negative y.
    CGFloat nameHeight = std::min(fitted.height, height);
    m_nameLabel->setFrame(CGRectMake(nameLeft, (height - nameHeight) / 2, nameWidth, nameHeight));
}

void JVSHDefaultSceneItemView::setDataItem(const JVHISceneItemEntity& item)
{
    m_dataItem = item;
    // A reused card must not keep the cover of its earlier scene.
    jvsh_setImageWithURL(m_backgroundView, sceneCardIsAddress(item.background) ? item.background : "", nullptr);
    m_nameLabel->setText(item.name);
    m_maskView->setBackgroundColor(item.backColor ? item.backColor : UIColor::clearColor());
    // At 0.9 a tenth of the cover shows through the colour; with no background text the colour is
    // fully opaque.
    m_maskView->setAlpha(item.background.empty() ? 1.0 : 0.9);
    // The card is held weakly because the load may finish after the card is gone.
    jvsh_setImageWithURL(m_iconImageView, item.coverIcon, nullptr, [weak = weakFromThis<JVSHDefaultSceneItemView>()](UIImagePtr image) {
        if (auto self = weak.lock())
            self->m_iconImageView->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    });
    // The name's height depends on the text just set, so the layout runs at once and the frames
    // are right when this returns.
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSHDefaultSceneItemView::tapped()
{
    // A card that was never given a scene ignores the tap and plays no animation.
    if (!m_dataItem)
        return;
    // The scene and the strip are taken at the tap: the home reloads its
    // strip when a page over it closes, and a reload during the press hands
    // this card another scene or none, with no strip to tell.
    std::weak_ptr<JVSHDefaultSceneItemView> weak = weakFromThis<JVSHDefaultSceneItemView>();
    jv_cardClickedAnimatedWithStart(*m_contentView, nullptr,
        [weak, delegate = m_delegate, item = *m_dataItem](UIView&) {
            // Both are locked only when the animation ends; if the card or the strip has gone by
            // then, nothing is reported.
            auto self = weak.lock();
            auto strip = delegate.lock();
            if (self && strip)
                strip->sceneItemViewDidTapped(*self, item);
        });
}
