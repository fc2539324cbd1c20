/*
 * Builds all its views once in the constructor and afterwards changes only what depends on the
 * notice way. showInView sets title and picture, joins the host and fades in; dismiss fades out
 * and leaves the host when the fade ends. m_leaving links the two, so a showing that starts during
 * a fade-out is not removed by it. The card must be owned by a shared_ptr, because both methods
 * take a pointer to themselves.
 */
#include "features/scene/action/JVNoticePurchaseCard.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr double kPictureTop = 52, kPictureHeight = 153, kTextInset = 8;
constexpr double kBuyWidth = 186, kBuyHeight = 46, kBuyBottomInset = 28;
constexpr double kCloseSide = 48, kCloseGap = 58, kCloseBottomMargin = 20;

// Shrinks the label's font, down to half its size, until the text fits its width.
void fitWidth(UILabel& label, double size, bool bold)
{
    // The width is read from the frame, so the frame must be set before this is called.
    double width = label.frame().size.width;
    // From 13 the sizes tried are 13, 12.5 and so on down to 6.5. If none fits, the label keeps
    // the last one.
    for (double s = size; s >= size / 2; s -= 0.5) {
        label.setFont(bold ? UIFont::boldSystemFontOfSize(s) : UIFont::systemFontOfSize(s));
        if (label.sizeThatFits(CGSize { 10000, 100 }).width <= width)
            return;
    }
}

} // namespace

JVNoticePurchaseCard::JVNoticePurchaseCard()
{
    setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    m_card = std::make_shared<UIView>();
    m_card->setBackgroundColor(UIColor::whiteColor());
    m_card->layer()->setCornerRadius(10);
    m_card->setClipsToBounds(true);
    addSubview(m_card);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setFrame(CGRect { 0, kPictureTop, kCardWidth, kPictureHeight });
    m_card->addSubview(m_picture);
    // The frames chain downwards: the picture ends at 52 + 153 = 205, the title runs from 227 to
    // 252 and the line from 260 to 278. The button, placed from the foot, starts at 363 - 28 - 46
    // = 289, so taller texts would soon reach it.
    m_title = std::make_shared<UILabel>(CGRect { kTextInset, m_picture->frame().maxY() + 22, kCardWidth - 2 * kTextInset, 25 });
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_card->addSubview(m_title);
    m_line = std::make_shared<UILabel>(CGRect { kTextInset, m_title->frame().maxY() + 8, kCardWidth - 2 * kTextInset, 18 });
    m_line->setText(jv_localized("scene_watch_home_device"));
    m_line->setTextColor(JV_HexColor(0x666666));
    m_line->setTextAlignment(NSTextAlignment::Center);
    fitWidth(*m_line, 13, false);
    m_card->addSubview(m_line);
    m_buyButton = std::make_shared<UIButton>();
    m_buyButton->setFrame(CGRect { (kCardWidth - kBuyWidth) / 2, kCardHeight - kBuyBottomInset - kBuyHeight, kBuyWidth, kBuyHeight });
    m_buyButton->setTitle(jv_localized("scene_buy"), UIControlStateNormal);
    m_buyButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_buyButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    m_buyButton->setTitleEdgeInsets(UIEdgeInsets { 0, 23, 0, 23 });
    m_buyButton->setBackgroundColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x536FED));
    m_buyButton->layer()->setCornerRadius(kBuyHeight / 2);
    // The card owns the button and the button owns this block, so a shared pointer to the card in
    // here would form a cycle. The action is looked up at tap time, so it can be set or replaced
    // after construction.
    m_buyButton->addTarget([this](UIControl&) {
        if (m_buy)
            m_buy();
    }, UIControlEventTouchUpInside);
    m_card->addSubview(m_buyButton);
    m_closeButton = std::make_shared<UIButton>();
    m_closeButton->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/call_service_close"), UIControlStateNormal);
    m_closeButton->setAccessibilityLabel(jv_localized("cancel_tip"));
    // Closes even when whoever showed it has gone.
    m_closeButton->addTarget([this](UIControl&) {
        // The close action runs first, while the card is still in its host.
        if (m_close)
            m_close();
        dismiss();
    }, UIControlEventTouchUpInside);
    addSubview(m_closeButton);
}

void JVNoticePurchaseCard::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    m_card->setFrame(CGRect { (size.width - kCardWidth) / 2, (size.height - kCardHeight) / 2, kCardWidth, kCardHeight });
    // 58 below the card, but never nearer the foot than 20.
    double closeTop = std::min(m_card->frame().maxY() + kCloseGap, size.height - kCloseBottomMargin - kCloseSide);
    // In a host 667 high the card ends at 515 and the button sits at 573. At 568 high the card
    // ends at 465.5, and the limit of 500 applies instead of 523.5.
    m_closeButton->setFrame(CGRect { (size.width - kCloseSide) / 2, closeTop, kCloseSide, kCloseSide });
}

void JVNoticePurchaseCard::showInView(const std::shared_ptr<UIView>& host, unsigned way)
{
    // Cleared first, so that the completion of a fade-out still running leaves the card in place.
    m_leaving = false;
    // Only 1 selects the phone call look; every other value gets the SMS one.
    m_title->setText(jv_localized(way == 1 ? "scene_phone_notice_service" : "scene_note_notice_service"));
    // Starts from 18 at each showing, so a title shrunk for one way does not stay small for the
    // other.
    fitWidth(*m_title, 18, true);
    m_picture->setImage(UIImage::imageNamed(way == 1 ? "JVSmartSceneModule.bundle/images/call_service_bg"
                                                     : "JVSmartSceneModule.bundle/images/sms_service_bg"));
    m_picture->setAccessibilityLabel(m_title->text());
    // Without a host the texts are already updated, but the card is not attached or faded in.
    if (!host)
        return;
    setFrame(host->bounds());
    setAlpha(0);
    host->addSubview(sharedFromThis<UIView>());
    // The card and close button are centred from the bounds, which may differ from the last
    // host's.
    setNeedsLayout();
    UIView::animateWithDuration_animations(kFadeSeconds, [this] { setAlpha(1); });
}

void JVNoticePurchaseCard::dismiss()
{
    m_leaving = true;
    // Held weakly, so the pending completion does not keep a released card alive.
    std::weak_ptr<JVNoticePurchaseCard> weak = std::static_pointer_cast<JVNoticePurchaseCard>(shared_from_this());
    UIView::animateWithDuration_animations_completion(kFadeSeconds, [this] { setAlpha(0); }, [weak](bool) {
        // Shown again meanwhile: it stays.
        if (auto self = weak.lock(); self && self->m_leaving)
            self->removeFromSuperview();
    });
}
