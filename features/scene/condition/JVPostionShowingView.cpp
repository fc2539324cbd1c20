/*
 * Draws a pin at the view's centre with a text bubble above it. updateRadius stores the number,
 * rewrites the text and asks for a layout, because the bubble's width follows the text's.
 */
#include "features/scene/condition/JVPostionShowingView.h"

#include <cstdint>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPostionShowingView);

JVPostionShowingView::JVPostionShowingView()
    : m_pin(std::make_shared<UIImageView>(UIImage::imageNamed(kPin)))
    , m_bubble(std::make_shared<UIImageView>())
    , m_label(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    // The insets keep 5 points at the top and sides and 15 at the bottom unstretched, so the image
    // can widen with the text. Without the image the text shows with no bubble.
    if (auto bubble = UIImage::imageNamed(kBubble))
        m_bubble->setImage(bubble->resizableImageWithCapInsets(UIEdgeInsets { 5, 5, 15, 5 }));
    m_pin->setAccessibilityIdentifier("geofence_pin");
    m_bubble->setAccessibilityIdentifier("geofence_radius_bubble");
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextColor(JV_HexColor(0x495054));
    m_label->setTextAlignment(NSTextAlignment::Center);
    m_label->setAccessibilityIdentifier("geofence_radius");
    addSubview(m_bubble);
    addSubview(m_label);
    addSubview(m_pin);
    updateRadius(kInitialRadius);
}

std::string JVPostionShowingView::radiusText(double metres)
{
    // The cast drops the fraction and does not round: 812.9 gives 812.
    return jv_localized("jv_geofence_radius") + ":" + std::to_string(std::int64_t(metres)) + jv_localized("jv_geofence_meter");
}

void JVPostionShowingView::updateRadius(double metres)
{
    m_distance = metres;
    m_label->setText(radiusText(metres));
    setNeedsLayout();
}

void JVPostionShowingView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGPoint centre = bounds().center();
    const CGSize pin = m_pin->image() ? m_pin->image()->size() : CGSize { 22, 22 };
    m_pin->setFrame({ centre.x - pin.width / 2, centre.y - pin.height / 2, pin.width, pin.height });
    const CGSize text = m_label->sizeThatFits({ bounds().size.width, 30 });
    const double bubbleWidth = text.width + 2 * kBubbleMargin;
    // With the centre at y 200 the bubble runs from 200 - 11 - 47 = 142 to 189, which is the top
    // of a pin 22 points high; a taller pin would reach into it.
    const double bubbleTop = centre.y - kBubbleAbovePin - kBubbleHeight;
    m_bubble->setFrame({ centre.x - bubbleWidth / 2, bubbleTop, bubbleWidth, kBubbleHeight });
    m_label->setFrame({ centre.x - text.width / 2, bubbleTop + kLabelTop, text.width, text.height });
}
