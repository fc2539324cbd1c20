/*
 * Shows a centred picture with a wrapped tip under it, starting with a "no device" tip and no
 * picture until setType picks a page. A new type only swaps the contents and asks for layout;
 * layoutSubviews then places both views from the width and the picture's size.
 */
#include "features/scene/tab/JVDefaultSceneIndexEmptyCell.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDefaultSceneIndexEmptyCell);
JV_INSTANCE_VARIABLES(JVDefaultSceneIndexEmptyCell, m_emptyImageView, m_tipLabel)

JVDefaultSceneIndexEmptyCell::JVDefaultSceneIndexEmptyCell(const CGRect& frame)
    : UIView(frame)
    , m_emptyImageView(std::make_shared<UIImageView>())
    , m_tipLabel(std::make_shared<UILabel>())
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    m_tipLabel->setTextColor(JV_HexColor(0xA2A3AA));
    m_tipLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipLabel->setTextAlignment(NSTextAlignment::Center);
    // Zero means no limit on lines, so a long translation wraps.
    m_tipLabel->setNumberOfLines(0);
    m_tipLabel->setText(jv_localized("jv_no_device"));
    addSubview(m_emptyImageView);
    addSubview(m_tipLabel);
}

void JVDefaultSceneIndexEmptyCell::setType(int type)
{
    // The value is stored even when it is not a known page; the picture and tip then stay as they
    // were.
    m_type = type;
    if (type != kScenes && type != kAutomations)
        return;
    bool scenes = type == kScenes;
    m_tipLabel->setText(jv_localized(scenes ? "jv_scene_empty_tip" : "jv_auto_empty_tip"));
    m_emptyImageView->setImage(UIImage::imageNamed(
        scenes ? "JVSmartSceneModule.bundle/images/jv_scene_empty" : "JVSmartSceneModule.bundle/images/jv_scene_auto_empty"));
    // The new picture may have another size, and the tip's place depends on it.
    setNeedsLayout();
}

void JVDefaultSceneIndexEmptyCell::layoutSubviews()
{
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    // Without a picture a 120 by 120 space is kept. At width 343 it starts at 111.5 and spans 50
    // to 170, so the tip starts at 180 and is 311 wide.
    const CGSize image = m_emptyImageView->image() ? m_emptyImageView->image()->size() : CGSize { 120, 120 };
    m_emptyImageView->setFrame(CGRect::make((width - image.width) / 2, kImageTop, image.width, image.height));
    const double tipWidth = std::max(0.0, width - 2 * kTipSide);
    const double tipTop = m_emptyImageView->frame().maxY() + kTipGap;
    m_tipLabel->setFrame(CGRect::make(kTipSide, tipTop, tipWidth, std::max(20.0, m_tipLabel->sizeThatFits({ tipWidth, 200 }).height)));
}
