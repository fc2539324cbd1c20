/*
 * Draws shadows along chosen sides of a view whose corners may be rounded. An inner view holds the
 * background colour and the subviews and takes the corner mask, while the shadow layers lie
 * beneath it in the outer view, where that mask cannot cut them. The setters only store values;
 * layoutSubviews reads them and draws, so they take effect at a layout pass.
 */
#include "features/scene/guide/JVShadowView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/UIBezierPath.h"

JV_REGISTER_CLASS(JVShadowView);

JVShadowView::JVShadowView()
    : JVShadowView(CGRect {})
{
}

JVShadowView::JVShadowView(const CGRect& frame)
    : UIView(frame)
{
    // Made at once, because didAddSubview leaves subviews in the outer view as long as there is no
    // inner one.
    backContentView();
}

const std::shared_ptr<UIView>& JVShadowView::backContentView()
{
    if (!m_backContentView) {
        m_backContentView = std::make_shared<UIView>();
        m_backContentView->setBackgroundColor(UIColor::whiteColor());
        m_backContentView->layer()->setMasksToBounds(true);
        m_backContentView->setClipsToBounds(true);
        // This insertion reaches didAddSubview too, which has to let the inner view pass rather
        // than move it into itself.
        insertSubviewAtIndex(m_backContentView, 0);
    }
    return m_backContentView;
}

void JVShadowView::didAddSubview(UIView* subview)
{
    UIView::didAddSubview(subview);
    if (!m_backContentView || subview == m_backContentView.get())
        return;
    auto it = std::ranges::find_if(subviews(), [&](const auto& v) { return v.get() == subview; });
    if (it == subviews().end())
        return;
    // Holds its own reference, because the move takes the view out of the list the iterator points
    // into.
    auto keep = *it;
    m_backContentView->addSubview(keep);
}

void JVShadowView::setBackgroundColor(UIColorPtr color) { backContentView()->setBackgroundColor(std::move(color)); }

// Made on first use and kept, so repeated layouts reuse one layer per side instead of piling up
// new ones.
const std::shared_ptr<CAPathShadowLayer>& JVShadowView::sideLayer(int index)
{
    auto& layer = m_sideLayers[std::size_t(index)];
    if (!layer)
        layer = CAPathShadowLayer::layer();
    return layer;
}

const std::shared_ptr<CAShapeLayer>& JVShadowView::maskLayer()
{
    if (!m_maskLayer)
        m_maskLayer = CAShapeLayer::layer();
    return m_maskLayer;
}

void JVShadowView::jv_shaodwRadius(double radius, UIColorPtr color, CGSize offset, long side)
{
    m_shadowRadius = radius;
    m_shadowColor = std::move(color);
    m_shadowOffset = offset;
    m_shadowSide = side;
}

void JVShadowView::jv_verticalShaodwRadius(double radius, UIColorPtr color, CGSize offset)
{
    jv_shaodwRadius(radius, std::move(color), offset, kSideTop | kSideBottom);
}

void JVShadowView::jv_horizontalShaodwRadius(double radius, UIColorPtr color, CGSize offset)
{
    jv_shaodwRadius(radius, std::move(color), offset, kSideLeft | kSideRight);
}

void JVShadowView::jv_shaodw() { jv_shaodwRadius(5, UIColor::colorWithWhite(0, 0.3), { 0, 0 }, kSideAll); }

void JVShadowView::jv_cornerRadius(double radius) { jv_cornerRadius_byRoundingCorners(radius, UIRectCornerAllCorners); }

void JVShadowView::jv_cornerRadius_byRoundingCorners(double radius, unsigned corners)
{
    m_cornerRadius = radius;
    m_rectCorner = corners;
}

void JVShadowView::layoutSubviews()
{
    UIView::layoutSubviews();
    backContentView()->setFrame(bounds());
    drawShadows();
    drawCorners();
}

void JVShadowView::drawShadows()
{
    if (m_shadowRadius <= 0)
        return;
    for (long side : { kSideTop, kSideBottom, kSideLeft, kSideRight })
        if (m_shadowSide & side)
            drawSide(side);
}

void JVShadowView::drawSide(long side)
{
    const double w = bounds().size.width, h = bounds().size.height;
    // A triangle from the middle to the side's two corners, so the shadow
    // lies along that side only.
    struct Shape {
        int layer;
        CGPoint origin, a, b, c;
    };
    // Points are relative to the layer's origin. At 100 x 60 the bottom triangle has its origin at
    // (0, 30) and its points at (50, 0), (0, 30) and (100, 30), which are (50, 30), (0, 60) and
    // (100, 60) in the view.
    Shape s {};
    switch (side) {
    case kSideTop: s = { 0, { 0, 0 }, { w / 2, h / 2 }, { 0, 0 }, { w, 0 } }; break;
    case kSideBottom: s = { 1, { 0, h / 2 }, { w / 2, 0 }, { 0, h / 2 }, { w, h / 2 } }; break;
    case kSideLeft: s = { 2, { 0, 0 }, { w / 2, h / 2 }, { 0, 0 }, { 0, h } }; break;
    default: s = { 3, { w / 2, 0 }, { 0, h / 2 }, { w / 2, 0 }, { w / 2, h } }; break;
    }
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint(s.a);
    path->addLineToPoint(s.b);
    path->addLineToPoint(s.c);

    const auto& layer = sideLayer(s.layer);
    layer->setFrame(CGRect::make(s.origin.x, s.origin.y, 0, 0));
    this->layer()->insertSublayerAtIndex(layer, 0);
    // The layer has no size, so clipping to its bounds would hide the shadow; the path alone gives
    // the shape.
    layer->setMasksToBounds(false);
    auto rgba = rgbaComponents(m_shadowColor);
    // The colour goes in opaque and its alpha becomes the opacity, so that alpha counts only once.
    layer->setShadowColor(UIColor::colorWithRed(rgba[0], rgba[1], rgba[2], 1));
    layer->setShadowOpacity(float(rgba[3]));
    layer->setShadowRadius(m_shadowRadius);
    layer->setShadowOffset({ 0, 0 });
    layer->setShadowPath(path);
}

void JVShadowView::drawCorners()
{
    if (m_cornerRadius <= 0)
        return;
    const auto& mask = maskLayer();
    mask->setFrame(bounds());
    mask->setPath(UIBezierPath::bezierPathWithRoundedRect(bounds(), m_rectCorner, { m_cornerRadius, m_cornerRadius }));
    backContentView()->layer()->setMask(mask);
}

std::array<double, 4> JVShadowView::rgbaComponents(const UIColorPtr& color)
{
    if (!color)
        return { 0, 0, 0, 0 };
    // The bytes a premultiplied 8-bit pixel of the colour holds.
    auto byte = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 255); };
    const double a = byte(color->alpha());
    // An alpha below about 0.002 rounds to byte 0; returning here avoids dividing by it.
    if (a <= 0)
        return { 0, 0, 0, 0 };
    const double alpha = a / 255;
    // Rounding after the multiplication costs precision at low alpha: 0.3 at alpha 0.2 becomes
    // byte 15, over an alpha byte of 51, and comes back as about 0.294.
    auto channel = [&](double v) { return byte(v * color->alpha()) / 255 / alpha; };
    return { channel(color->red()), channel(color->green()), channel(color->blue()), alpha };
}
