/*
 * Draws the crop frame's handles, bars and border with shape layers fitted to each view's bounds.
 * A setter that changes a shape goes through a draw method that swaps in a new layer and sets its
 * stroke and path again, while colour changes touch the present layer only. The border differs:
 * its layer is made once and refitted on each layout. Positions and types are plain numbers, and
 * an unknown one draws an empty path.
 */
#include "features/camera/settings/crop/TKCropHandleViews.h"

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(CornerView);
JV_REGISTER_CLASS(MidLineView);
JV_REGISTER_CLASS(CropAreaView);

namespace {
// `old` refers to the caller's member, so the member holds the new layer on return. Removing the
// former layer first keeps strokes from piling up. Width, stroke colour and path do not carry
// over, so the caller sets them again.
std::shared_ptr<CAShapeLayer> replaceLayer(UIView& view, std::shared_ptr<CAShapeLayer>& old)
{
    if (old)
        old->removeFromSuperlayer();
    old = CAShapeLayer::layer();
    // Shape layers fill with black by default, which would paint the inside of an open L.
    old->setFillColor(UIColor::clearColor());
    view.layer()->addSublayer(old);
    return old;
}

// Leaves the path open, so no line joins the last point to the first.
std::shared_ptr<UIBezierPath> polyline(std::initializer_list<CGPoint> points)
{
    auto path = UIBezierPath::bezierPath();
    bool first = true;
    for (CGPoint p : points) {
        if (first)
            path->moveToPoint(p);
        else
            path->addLineToPoint(p);
        first = false;
    }
    return path;
}
} // namespace

std::shared_ptr<CornerView> CornerView::initWithFrame_lineColor_lineWidth(const CGRect& frame, UIColorPtr color, double lineWidth)
{
    auto view = std::make_shared<CornerView>();
    view->setFrame(frame);
    view->m_color = std::move(color);
    // Comes last because it draws at once, from the frame and colour set above. Until
    // setCornerPosition is called the view shows position 0, the top-left L.
    view->setLineWidth(lineWidth);
    return view;
}

void CornerView::setCornerPosition(int position)
{
    m_position = position;
    drawCornerLines();
}

void CornerView::setLineWidth(double width)
{
    m_lineWidth = width;
    drawCornerLines();
}

void CornerView::setLineColor(UIColorPtr color)
{
    m_color = std::move(color);
    if (m_layer)
        m_layer->setStrokeColor(m_color);
}

// Holds the corner that the L points to and moves the opposite sides. At position 3, a frame (100,
// 100, 20, 20) resized to 30 x 30 becomes (90, 90, 30, 30). The redraw is needed because the path
// was built from the old bounds.
void CornerView::updateSizeWithWidth_height(double width, double height)
{
    CGRect f = frame();
    double minX = f.origin.x, minY = f.origin.y, maxX = minX + f.size.width, maxY = minY + f.size.height;
    switch (m_position) {
    case 0: setFrame(CGRect::make(minX, minY, width, height)); break;
    case 1: setFrame(CGRect::make(maxX - width, minY, width, height)); break;
    case 2: setFrame(CGRect::make(minX, maxY - height, width, height)); break;
    case 3: setFrame(CGRect::make(maxX - width, maxY - height, width, height)); break;
    default: break;
    }
    drawCornerLines();
}

// In a 20 x 20 view with line width 4, position 0 runs (20, 2), (2, 2), (2, 20), and the stroke
// covers 0 to 4 on both arms.
std::shared_ptr<UIBezierPath> CornerView::cornerPath() const
{
    double W = bounds().size.width, H = bounds().size.height, h = m_lineWidth / 2;
    // Inset by half the stroke, so its outer edge lies on the view's edges.
    switch (m_position) {
    case 0: return polyline({ { W, h }, { h, h }, { h, H } });
    case 1: return polyline({ { 0, h }, { W - h, h }, { W - h, H } });
    case 2: return polyline({ { h, 0 }, { h, H - h }, { W, H - h } });
    case 3: return polyline({ { W - h, 0 }, { W - h, H - h }, { 0, H - h } });
    default: return UIBezierPath::bezierPath();
    }
}

void CornerView::drawCornerLines()
{
    auto layer = replaceLayer(*this, m_layer);
    layer->setLineWidth(m_lineWidth);
    layer->setStrokeColor(m_color);
    layer->setPath(cornerPath());
}

std::shared_ptr<MidLineView> MidLineView::initWithLineWidth_lineHeight_lineColor(double lineWidth, double lineHeight, UIColorPtr color)
{
    auto view = std::make_shared<MidLineView>();
    view->setFrame(CGRect::make(0, 0, 44, 44));
    // Creates the layer, so the frame has to be set before it; the two setters after it then only
    // adjust that layer.
    view->setLineWidth(lineWidth);
    view->setLineHeight(lineHeight);
    view->setLineColor(std::move(color));
    return view;
}

void MidLineView::setType(int type)
{
    m_type = type;
    drawMidLine();
}

void MidLineView::setLineWidth(double width)
{
    m_lineWidth = width;
    drawMidLine();
}

void MidLineView::setLineHeight(double height)
{
    m_lineHeight = height;
    // Thickness is the layer's stroke width and no part of the path, so the path can stay.
    if (m_layer)
        m_layer->setLineWidth(m_lineHeight);
}

void MidLineView::setLineColor(UIColorPtr color)
{
    m_color = std::move(color);
    if (m_layer)
        m_layer->setStrokeColor(m_color);
}

// Types 0 and 1 lie flat and 2 and 3 stand upright, centred in the view. With bounds 44 x 44 and
// length 20, a flat bar runs from (12, 22) to (32, 22).
std::shared_ptr<UIBezierPath> MidLineView::linePath() const
{
    double W = bounds().size.width, H = bounds().size.height, L = m_lineWidth;
    if (m_type == 0 || m_type == 1)
        return polyline({ { (W - L) / 2, H / 2 }, { (W + L) / 2, H / 2 } });
    if (m_type == 2 || m_type == 3)
        return polyline({ { W / 2, (H - L) / 2 }, { W / 2, (H + L) / 2 } });
    return UIBezierPath::bezierPath();
}

void MidLineView::drawMidLine()
{
    auto layer = replaceLayer(*this, m_layer);
    layer->setLineWidth(m_lineHeight);
    layer->setStrokeColor(m_color);
    layer->setPath(linePath());
}

std::shared_ptr<CropAreaView> CropAreaView::make()
{
    auto view = std::make_shared<CropAreaView>();
    // Must come before resetBorderLayerPath, which does nothing without a layer.
    view->createBorderLayer();
    view->setBackgroundColor(JV_HexAlphaColor(0xFF3B30, 0.2));
    view->resetBorderLayerPath();
    return view;
}

void CropAreaView::createBorderLayer()
{
    replaceLayer(*this, m_border);
    m_border->setStrokeColor(m_borderColor);
}

void CropAreaView::layoutSubviews()
{
    UIView::layoutSubviews();
    // A sublayer does not follow its view's size by itself, so the border would keep its old
    // rectangle after a resize.
    resetBorderLayerPath();
}

void CropAreaView::setBorderWidth(double width)
{
    m_borderWidth = width;
    resetBorderLayerPath();
}

void CropAreaView::setBorderColor(UIColorPtr color)
{
    m_borderColor = std::move(color);
    if (m_border)
        m_border->setStrokeColor(m_borderColor);
}

// A stroke is centred on its path, so half the width is taken off each side to keep it within the
// bounds. For 100 x 80 and width 2 this is (1, 1, 98, 78).
CGRect CropAreaView::borderRect() const
{
    double w = m_borderWidth;
    return CGRect::make(w / 2, w / 2, bounds().size.width - w, bounds().size.height - w);
}

void CropAreaView::resetBorderLayerPath()
{
    if (!m_border)
        return;
    m_border->setFrame(bounds());
    m_border->setLineWidth(m_borderWidth);
    m_border->setPath(UIBezierPath::bezierPathWithRect(borderRect()));
}

// Subview frames and the point share this view's coordinates, so no conversion is needed. A
// matching subview is returned itself, without asking its own hit test. Right and bottom edges
// count as outside.
std::shared_ptr<UIView> CropAreaView::hitTest(CGPoint point, const UIEvent*)
{
    if (isHidden() || !isUserInteractionEnabled())
        return nullptr;
    for (const auto& sub : subviews()) {
        CGRect f = sub->frame();
        if (point.x >= f.origin.x && point.x < f.origin.x + f.size.width && point.y >= f.origin.y
            && point.y < f.origin.y + f.size.height)
            return sub;
    }
    CGRect b = bounds();
    // shared_from_this needs a view already owned by a shared_ptr, as make() provides.
    if (point.x >= 0 && point.x < b.size.width && point.y >= 0 && point.y < b.size.height)
        return std::static_pointer_cast<UIView>(shared_from_this());
    return nullptr;
}
