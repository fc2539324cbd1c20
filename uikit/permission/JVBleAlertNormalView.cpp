/*
 * Builds the single-row card: a header bar, and below it a title on the left of a picture. The
 * base init calls setupUI once the width is known, and setupUI then sets the frame's height from
 * fittingHeight. layoutSubviews places everything from the current width, with the title centred
 * on the picture's height.
 */
#include "uikit/permission/JVBleAlertNormalView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/permission/JVBleCardParts.h"
#include "uikit/permission/JVBleTopItemView.h"

JV_REGISTER_CLASS(JVBleAlertNormalView);

using jvble::u;

std::shared_ptr<JVBleAlertNormalView> JVBleAlertNormalView::initWithWidth(double width)
{
    auto card = std::make_shared<JVBleAlertNormalView>();
    card->JVBleAlertView::initWithWidth(width);
    return card;
}

void JVBleAlertNormalView::setupUI()
{
    setBackgroundColor(jv_colorWithHexString(Value("#FFFFFF")));
    layer()->setCornerRadius(16);
    m_topItem = jvble::makeCardHeader(*this);
    addSubview(m_topItem);
    m_title = jvble::makeLabel(jv_localized("jv_activator_bleLimit_system_open"), 16, UIFontWeight::Semibold, "#22242C");
    addSubview(m_title);
    m_icon = std::make_shared<UIImageView>();
    m_icon->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_activator_bleSystem"));
    addSubview(m_icon);
    m_bottom = std::make_shared<UIView>();
    addSubview(m_bottom);
    // Only the height changes here; the width was set by the base init before setupUI was called.
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), fittingHeight()));
}

double JVBleAlertNormalView::fittingHeight() const
{
    // Bar, picture, 12 above the bottom strip; the strip's 16 points hang
    // below the card by 16 less the safe area.
    return JVBleTopItemView::barHeight() + u(152) + u(12) + JV_ScreenSafeBottom();
}

void JVBleAlertNormalView::layoutSubviews()
{
    double w = bounds().width();
    m_topItem->setFrame(CGRect::make(0, 0, w, JVBleTopItemView::barHeight()));
    m_icon->setFrame(CGRect::make(w - u(12) - u(195), m_topItem->frame().maxY(), u(195), u(152)));
    // The title gets what is left of the picture, less a gap of 10 and its own inset of 25. With u
    // changing nothing and w 375, that is 168 - 10 - 25 = 133; below a width of 242 it stays at 0
    // instead of going negative.
    double titleWidth = std::max(0.0, m_icon->frame().minX() - u(10) - u(25));
    CGSize t = m_title->sizeThatFits({ titleWidth, 1e9 });
    m_title->setFrame(CGRect::make(u(25), m_icon->frame().midY() - t.height / 2, std::min(t.width, titleWidth), t.height));
    m_bottom->setFrame(CGRect::make(0, m_icon->frame().maxY() + u(12), w, u(16)));
}
