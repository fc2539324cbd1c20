#include "features/scene/guide/JVAddSceneGuidHeadView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVAddSceneGuidHeadView);

namespace {

constexpr unsigned kDim = 0xC7C7C9;
constexpr unsigned kLit = 0x22242C;

std::shared_ptr<UILabel> label(UIFontPtr font, unsigned color)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(std::move(font));
    l->setTextColor(JV_HexColor(color));
    l->setTextAlignment(NSTextAlignment::Center);
    return l;
}

} // namespace

JVAddSceneGuidHeadView::JVAddSceneGuidHeadView(const CGRect& frame)
    : UIView(frame)
{
    CGRect track = trackFrame();
    m_track = std::make_shared<UIView>(track);
    m_track->setBackgroundColor(UIColor::colorWithRed(201 / 255.0, 202 / 255.0, 203 / 255.0, 1));
    addSubview(m_track);
    m_green = std::make_shared<UIView>(CGRect::make(track.origin.x, track.origin.y, track.size.width / 2, track.size.height));
    m_green->setBackgroundColor(JV_HexColor(0x00CC99));
    addSubview(m_green);
    // Tinted with the page's colour, the overlay cuts track and half into
    // two arrows.
    auto arrow = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_add_scene_guid_arrow");
    m_arrow = std::make_shared<UIImageView>(CGRect::make(track.origin.x, track.origin.y, track.size.width, track.size.height));
    if (arrow)
        m_arrow->setImage(arrow->resizableImageWithCapInsets({ 0, 50, 0, 50 })->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    m_arrow->setTintColor(JXKitTheme::current().app_bg_color);
    addSubview(m_arrow);

    double width = frame.size.width / 2 - 30;
    double titleY = track.origin.y + track.size.height + 13;
    m_leftTitle = label(UIFont::boldSystemFontOfSize(16), kDim);
    m_leftTitle->setText(jv_localized("scene_set_condition"));
    m_leftTitle->setFrame(CGRect::make(track.origin.x + 10 - width / 2, titleY, width, 22));
    m_rightTitle = label(UIFont::boldSystemFontOfSize(16), kDim);
    m_rightTitle->setText(jv_localized("scene_set_task"));
    m_rightTitle->setFrame(CGRect::make(track.origin.x + track.size.width - 10 - width / 2, titleY, width, 22));
    m_conditionLabel = label(UIFont::systemFontOfSize(12), kDim);
    m_conditionLabel->setNumberOfLines(2);
    m_conditionLabel->setText(kBlankCondition);
    m_conditionLabel->setFrame(CGRect::make(m_leftTitle->frame().origin.x, titleY + 22 + 2, width, 30));
    m_taskLabel = label(UIFont::systemFontOfSize(12), kDim);
    m_taskLabel->setFrame(CGRect::make(20, titleY + 22 + 2, 0, 15));
    for (const auto& l : { m_leftTitle, m_rightTitle, m_conditionLabel, m_taskLabel })
        addSubview(l);
}

CGRect JVAddSceneGuidHeadView::trackFrame() const
{
    CGRect b = bounds();
    double centreY = b.size.height / 2 - 23;
    return CGRect::make((b.size.width - kTrackWidth) / 2, centreY - kTrackHeight / 2, kTrackWidth, kTrackHeight);
}

void JVAddSceneGuidHeadView::animationToLeft()
{
    m_step = 0;
    m_conditionLabel->setText(kBlankCondition);
    m_leftTitle->setTextColor(JV_HexColor(kLit));
    m_rightTitle->setTextColor(JV_HexColor(kDim));
    m_conditionLabel->setTextColor(JV_HexColor(kDim));
    CGRect track = trackFrame();
    auto green = m_green;
    UIView::animateWithDuration_animations(kAnimationSeconds, [green, track] {
        green->setFrame(CGRect::make(track.origin.x, track.origin.y, track.size.width / 2, track.size.height));
    });
}

void JVAddSceneGuidHeadView::animationToRightWithConditin(const std::string& condition)
{
    m_step = 1;
    m_conditionLabel->setText(condition);
    m_leftTitle->setTextColor(JV_HexColor(kDim));
    m_conditionLabel->setTextColor(JV_HexColor(kDim));
    m_rightTitle->setTextColor(JV_HexColor(kLit));
    CGRect track = trackFrame();
    auto green = m_green;
    UIView::animateWithDuration_animations(kAnimationSeconds, [green, track] {
        green->setFrame(CGRect::make(track.origin.x + track.size.width / 2, track.origin.y, track.size.width / 2, track.size.height));
    });
}
