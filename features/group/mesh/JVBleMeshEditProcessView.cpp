/*
 * Covers a parent view with a dimmed layer and a centred card that holds the step counter and a
 * tip. Everything is built in showIn, so progressLabel is null until that has run, and a label
 * fetched before a second showIn is no longer the one on screen.
 */
#include "features/group/mesh/JVBleMeshEditProcessView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVBleMeshEditProcessView);

void JVBleMeshEditProcessView::showIn(UIView& parent)
{
    // A second call starts from no children; two stacked layers of 0.6 black would darken the page
    // to 0.84.
    for (const auto& view : subviews())
        view->removeFromSuperview();
    // A frame is given in the parent's coordinates, so the parent's bounds fit here, while its
    // frame could add an offset.
    CGRect bounds = parent.bounds();
    setFrame(bounds);
    setBackgroundColor(UIColor::clearColor());
    // A button under the card swallows the touches meant for the page below.
    auto layer = UIButton::buttonWithType(UIButtonType::Custom);
    layer->setFrame(CGRect::make(0, 0, bounds.size.width, bounds.size.height));
    layer->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.6));
    layer->setAccessibilityIdentifier("mesh_group_progress_layer");
    addSubview(layer);

    double cardWidth = bounds.size.width - 100;
    auto card = std::make_shared<UIView>();
    // In a parent of 375 by 667 the card is 275 wide and starts at 50, 273.5.
    card->setFrame(CGRect::make(50, (bounds.size.height - 120) / 2, cardWidth, 120));
    card->setBackgroundColor(UIColor::whiteColor()->colorWithAlphaComponent(0.8));
    card->layer()->setCornerRadius(12);
    card->setClipsToBounds(true);
    addSubview(card);

    m_progressLabel = std::make_shared<UILabel>();
    m_progressLabel->setFrame(CGRect::make(0, 16, cardWidth, 32));
    m_progressLabel->setFont(UIFont::boldSystemFontOfSize(17));
    m_progressLabel->setTextColor(UIColor::colorWithHex(0x030303));
    m_progressLabel->setTextAlignment(NSTextAlignment::Center);
    m_progressLabel->setAccessibilityIdentifier("mesh_group_progress");
    card->addSubview(m_progressLabel);

    auto tip = std::make_shared<UILabel>();
    tip->setFrame(CGRect::make(10, 60, cardWidth - 20, 40));
    tip->setFont(UIFont::systemFontOfSize(13));
    tip->setTextColor(UIColor::colorWithHex(0x030303));
    tip->setTextAlignment(NSTextAlignment::Center);
    tip->setNumberOfLines(2);
    tip->setText(jv_localized("jv_mesh_ble_add_group_tip"));
    card->addSubview(tip);

    // The view must already be owned by a shared_ptr, since sharedFromThis hands the parent a
    // share in that ownership.
    parent.addSubview(sharedFromThis<JVBleMeshEditProcessView>());
}
