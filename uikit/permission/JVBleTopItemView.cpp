/*
 * Builds the bar's four subviews once in the constructor, with text, pictures and the tap, and
 * gives them their frames in layoutSubviews, from the current width. A tap on the arrow goes
 * through tipsArrowViewTap to whatever block the owner has set, or to nothing. The constructor
 * fixes the height only; the owner sets the width.
 */
#include "uikit/permission/JVBleTopItemView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/permission/JVBleCardParts.h"

JV_REGISTER_CLASS(JVBleTopItemView);

using jvble::u;

double JVBleTopItemView::barHeight() { return u(84); }

JVBleTopItemView::JVBleTopItemView()
{
    m_icon = std::make_shared<UIImageView>();
    m_icon->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_bleShare_tipsIcon"));
    addSubview(m_icon);
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("jv_bleLimit_tipsTitle"));
    m_title->setFont(UIFont::systemFontOfSize_weight(15, UIFontWeight::Medium));
    m_title->setTextColor(jv_colorWithHexString(Value("#22242C")));
    m_title->setNumberOfLines(0);
    addSubview(m_title);
    m_detail = std::make_shared<UILabel>();
    m_detail->setText(jv_localized("jv_bleLimit_tipsDetail"));
    m_detail->setFont(UIFont::systemFontOfSize(13));
    m_detail->setTextColor(jv_colorWithHexString(Value("#81828B")));
    m_detail->setNumberOfLines(0);
    addSubview(m_detail);
    m_arrow = std::make_shared<UIImageView>();
    m_arrow->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_bleShare_tipsArrow"));
    // Image views ignore touches by default, so without this the recognizer below would not fire.
    // The margins are plain points, not scaled: on a 375-point screen the 10 by 7 arrow takes taps
    // in an area of 50 by 47.
    m_arrow->setUserInteractionEnabled(true);
    setJv_hitExtend(*m_arrow, { 20, 20, 20, 20 });
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer&) { tipsArrowViewTap(); });
    m_arrow->addGestureRecognizer(tap);
    addSubview(m_arrow);
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), barHeight()));
}

void JVBleTopItemView::tipsArrowViewTap()
{
    if (block)
        block();
}

void JVBleTopItemView::downArrowRotation(double angle) { m_arrow->setTransform(CGAffineTransform::makeRotation(angle)); }

void JVBleTopItemView::layoutSubviews()
{
    double w = bounds().width();
    m_icon->setFrame(CGRect::make(u(30), u(24), u(31), u(36)));
    // Everything hangs on the icon's middle. On a 375-point screen that is 24 + 18 = 42, half the
    // bar: the title grows upwards from 41, the detail downwards from 43, and both start at 61 +
    // 10 = 71.
    double iconMidY = m_icon->frame().midY();
    double textLeft = m_icon->frame().maxX() + u(10);
    CGSize t = m_title->sizeThatFits({ u(250), 1e9 });
    m_title->setFrame(CGRect::make(textLeft, iconMidY - u(1) - t.height, u(250), t.height));
    CGSize d = m_detail->sizeThatFits({ u(250), 1e9 });
    m_detail->setFrame(CGRect::make(textLeft, iconMidY + u(1), u(250), d.height));
    // A frame is not meaningful under a rotation, so the arrow is placed untransformed and then
    // turned back. Without this a layout pass would distort an arrow set by downArrowRotation.
    CGAffineTransform keep = m_arrow->transform();
    m_arrow->setTransform(CGAffineTransform::identity());
    m_arrow->setFrame(CGRect::make(w - u(30) - u(10), iconMidY - u(7) / 2, u(10), u(7)));
    m_arrow->setTransform(keep);
}
