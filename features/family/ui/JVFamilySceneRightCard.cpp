#include "features/family/ui/JVFamilySceneRightCard.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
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
    setClipsToBounds(true);
    CGRect inner { 0, 0, frame.size.width, frame.size.height };
    m_picture = std::make_shared<UIImageView>(inner);
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    if (!rule.background.empty())
        jv_setImageWithURL(m_picture, rule.background);
    addSubview(m_picture);
    // A colour of six digits covers the picture; a shorter one lets it show.
    m_colour = std::make_shared<UIView>(inner);
    std::string hex = rule.displayColor;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() >= 6) {
        m_colour->setBackgroundColor(jv_colorWithHexString_alpha(Value(hex), 0.95));
    } else if (rule.background.empty()) {
        auto theme = JVTheme::theme();
        m_colour->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    }
    addSubview(m_colour);
    m_name = std::make_shared<UILabel>(CGRect { 16, 0, frame.size.width - 72, frame.size.height });
    m_name->setFont(UIFont::boldSystemFontOfSize(16));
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
        // The chosen card's dot in the brand's colour on its white disc.
        m_mark->setFrame({ mark.origin.x + 6, mark.origin.y + 6, 12, 12 });
        m_mark->setBackgroundColor(JV_HexColor(0xFFC400));
        m_mark->layer()->setCornerRadius(6);
    } else {
        m_mark->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_device_selection_1"));
    }
    addSubview(m_mark);
    for (const auto& child : subviews())
        child->setUserInteractionEnabled(false);
    addTarget([tapped](UIControl&) {
        if (tapped)
            tapped();
    }, UIControlEventTouchUpInside);
}
