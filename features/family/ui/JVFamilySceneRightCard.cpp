/*
 * Builds the whole card in the constructor and never changes it afterwards, so a rule whose right
 * has changed needs a new card. The views are stacked in the order they are added: picture,
 * colour, name, mark background, mark. The accessors hand out the built parts, and checked() tells
 * which of the two marks was drawn.
 */
#include "features/family/ui/JVFamilySceneRightCard.h"

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"


JVFamilySceneRightCard::JVFamilySceneRightCard(CGRect frame, const JVSmartMemberAuthSceneModel& rule,
    std::function<void()> tapped)
    : UIControl(frame)
    , m_checked(rule.auth)
{
    setAccessibilityIdentifier("authscene_" + rule.name);
    layer()->setCornerRadius(16);
    // The picture and colour views fill the full rectangle, so without clipping their corners
    // would stick out of the rounded card.
    setClipsToBounds(true);
    CGRect inner { 0, 0, frame.size.width, frame.size.height };
    m_picture = std::make_shared<UIImageView>(inner);
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    if (!rule.background.empty())
        jv_setImageWithURL(m_picture, rule.background);
    addSubview(m_picture);
    // A colour of six digits covers the picture, a little lighter towards
    // the right; a shorter one lets it show.
    m_colour = std::make_shared<UIView>(inner);
    m_gradient = std::make_shared<CAGradientLayer>();
    m_gradient->setFrame(inner);
    m_gradient->setCornerRadius(16);
    m_gradient->setMasksToBounds(true);
    // The gradient runs from the right edge (x = 1) to the left (x = 0), so the first colour
    // listed, the one with alpha 0.9, belongs to the right.
    m_gradient->setStartPoint({ 1, 0.5 });
    m_gradient->setEndPoint({ 0, 0.5 });
    m_gradient->setLocations({ 0, 1 });
    std::string hex = rule.displayColor;
    if (hex.size() >= 6)
        m_gradient->setColors({ jv_colorWithHexString_alpha(Value(hex), 0.9), jv_colorWithHexString_alpha(Value(hex), 1.0) });
    else
        m_gradient->setColors({ UIColor::clearColor(), UIColor::clearColor() });
    m_colour->layer()->addSublayer(m_gradient);
    addSubview(m_colour);
    // The 72 points taken off are the 16 on the left, the 40 the mark needs on the right and a gap
    // of 16. On a card 343 wide the name ends at 287 and the mark starts at 303.
    m_name = std::make_shared<UILabel>(CGRect { 16, 0, frame.size.width - 72, frame.size.height });
    m_name->setFont(UIFont::systemFontOfSize(16));
    m_name->setNumberOfLines(2);
    m_name->setTextColor(UIColor::whiteColor());
    m_name->setText(rule.name);
    addSubview(m_name);
    CGRect mark { frame.size.width - 40, (frame.size.height - 24) / 2, 24, 24 };
    m_markBackground = std::make_shared<UIView>(mark);
    m_markBackground->setBackgroundColor(UIColor::whiteColor());
    m_markBackground->layer()->setCornerRadius(12);
    m_markBackground->setHidden(!m_checked);
    addSubview(m_markBackground);
    m_mark = std::make_shared<UIImageView>(mark);
    m_mark->setContentMode(UIViewContentMode::Center);
    if (m_checked) {
        auto tick = UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_2");
        m_mark->setTintColor(JV_HexColor(0xFFC400));
        m_mark->setImage(tick ? tick->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    } else {
        auto ring = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected");
        m_mark->setTintColor(UIColor::whiteColor());
        m_mark->setImage(ring ? ring->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    }
    addSubview(m_mark);
    // A child that took touches would keep them from the control and the tap would be lost. The
    // loop must stay after the last addSubview() to reach every child.
    for (const auto& child : subviews())
        child->setUserInteractionEnabled(false);
    addTarget([tapped](UIControl&) {
        if (tapped)
            tapped();
    }, UIControlEventTouchUpInside);
}
