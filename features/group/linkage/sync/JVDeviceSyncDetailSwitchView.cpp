/*
 * Draws the strip with layers alone: an outline with dividers, a bar for each point, and a
 * gradient and border over the lit segment. setSwitchModel remakes the bars if their number
 * changed, recolours them and forces a layout pass, which places the bars and ends in placeLit.
 * The static helpers work out corner radii and build the paths, and hold no state.
 */
#include "features/group/linkage/sync/JVDeviceSyncDetailSwitchView.h"

#include <algorithm>
#include <cmath>

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSwitchView);

namespace {

UIColorPtr white(double alpha) { return UIColor::colorWithWhite(1, alpha); }

} // namespace

JVDeviceSyncDetailSwitchView::JVDeviceSyncDetailSwitchView()
    : m_shapeLayer(std::make_shared<CAShapeLayer>())
    , m_selectedShaperLayer(std::make_shared<CAShapeLayer>())
    , m_gradientLayer(std::make_shared<CAGradientLayer>())
{
    setBackgroundColor(UIColor::clearColor());
    m_shapeLayer->setLineWidth(1);
    m_shapeLayer->setStrokeColor(white(0.5));
    m_shapeLayer->setFillColor(white(0));
    m_selectedShaperLayer->setLineWidth(1);
    m_selectedShaperLayer->setStrokeColor(white(1));
    m_selectedShaperLayer->setFillColor(white(0));
    m_gradientLayer->setStartPoint({ 0.5, 0 });
    m_gradientLayer->setEndPoint({ 0.5, 1 });
    m_gradientLayer->setColors({ white(0.15), white(0.4) });
    m_gradientLayer->setLocations({ 0, 1 });
    layer()->addSublayer(m_shapeLayer);
    layer()->addSublayer(m_selectedShaperLayer);
    layer()->addSublayer(m_gradientLayer);
}

// The order matters: rebuildBars makes bars without a colour, so colourBars has to follow it.
// layoutIfNeeded then places everything before the call returns.
void JVDeviceSyncDetailSwitchView::setSwitchModel(const JVDeviceSyncDetailSwitchModel& model)
{
    m_model = model;
    const long count = long(model.dpIndexIdMaps.size());
    m_currentIndex = model.currentIndex();
    // The bars are made once per number of points, then only recoloured.
    if (count != m_count || m_lineLayers.size() != std::size_t(count)) {
        // Must be set first, as rebuildBars loops up to m_count.
        m_count = count;
        rebuildBars();
    }
    colourBars();
    setNeedsLayout();
    layoutIfNeeded();
}

// Old bars are taken off m_shapeLayer one by one, because clearing the vector drops only this
// view's references and the parent layer would go on showing them.
void JVDeviceSyncDetailSwitchView::rebuildBars()
{
    for (const auto& bar : m_lineLayers)
        bar->removeFromSuperlayer();
    m_lineLayers.clear();
    for (long i = 0; i < m_count; ++i) {
        auto bar = std::make_shared<CAShapeLayer>();
        bar->setCornerRadius(1);
        m_shapeLayer->addSublayer(bar);
        m_lineLayers.push_back(bar);
    }
}

void JVDeviceSyncDetailSwitchView::colourBars()
{
    for (long i = 0; i < long(m_lineLayers.size()); ++i)
        m_lineLayers[std::size_t(i)]->setBackgroundColor(white(i == m_currentIndex ? 1 : 0.5));
}

void JVDeviceSyncDetailSwitchView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_shapeLayer->setFrame(b);
    auto outline = roundRectPath(b.size.width, b.size.height,
        { kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius });
    const double w = m_count > 0 ? b.size.width / double(m_count) : 0;
    for (long i = 1; i < m_count; ++i) {
        outline->moveToPoint({ w * double(i), 0 });
        outline->addLineToPoint({ w * double(i), b.size.height });
    }
    m_shapeLayer->setPath(outline);
    // Centres each bar in its segment. With 2 points in a 76 by 76 view, w is 38 and the bars
    // start at x 15 and 53, both at y 61.
    for (long i = 0; i < long(m_lineLayers.size()); ++i)
        m_lineLayers[std::size_t(i)]->setFrame({ w * double(i) + w / 2 - 4, b.size.height - 15, 8, 2 });
    placeLit();
}

// Moves the fill and border onto the current segment, or hides both when the index lies outside 0
// to m_count - 1, as with -1. The frame carries the segment's offset, so the paths inside it start
// at 0, 0.
void JVDeviceSyncDetailSwitchView::placeLit()
{
    const bool lit = m_count > 0 && m_currentIndex >= 0 && m_currentIndex < m_count;
    m_gradientLayer->setHidden(!lit);
    m_selectedShaperLayer->setHidden(!lit);
    CGRect b = bounds();
    const double w = m_count > 0 ? b.size.width / double(m_count) : 0;
    CGRect frame { lit ? w * double(m_currentIndex) : 0, 0, w, b.size.height };
    m_gradientLayer->setFrame(frame);
    m_selectedShaperLayer->setFrame(frame);
    if (!lit)
        return;
    Corners corners = litCorners(m_currentIndex, m_count, kCornerRadius);
    m_selectedShaperLayer->setPath(borderPathForBounds({ 0, 0, frame.size.width, frame.size.height }, corners));
    // The fill keeps to the same outline.
    m_gradientLayer->setCornerRadius(0);
    // A layer's corner radius would round all corners alike, so a mask with an opaque fill cuts
    // the gradient to the segment's own corners.
    auto mask = std::make_shared<CAShapeLayer>();
    mask->setPath(borderPathForBounds({ 0, 0, frame.size.width, frame.size.height }, corners));
    mask->setFillColor(white(1));
    m_gradientLayer->setMask(mask);
}

// Only corners shared with the outer square are rounded. The single segment must be tested first,
// or index 0 would round just its left side; with 3 segments, index 2 gets the right side and
// index 1 gets none.
JVDeviceSyncDetailSwitchView::Corners JVDeviceSyncDetailSwitchView::litCorners(long index, long count, double radius)
{
    if (count == 1)
        return { radius, radius, radius, radius };
    if (index == 0)
        return { radius, 0, radius, 0 };
    if (index == count - 1)
        return { 0, radius, 0, radius };
    return { 0, 0, 0, 0 };
}

// Each side whose two radii overlap yields a factor below 1, and each corner takes the smaller
// result of its two sides. Radii of 4 in a 6 by 76 box give 6 / 8 = 0.75 across and 1 down, so all
// become 3 and just meet. The a + b > 0 test keeps a zero sum out of the division.
JVDeviceSyncDetailSwitchView::Corners JVDeviceSyncDetailSwitchView::fitted(double width, double height, Corners r)
{
    auto scale = [](double side, double a, double b) { return a + b > side && a + b > 0 ? side / (a + b) : 1.0; };
    const double top = scale(width, r.topLeft, r.topRight), bottom = scale(width, r.bottomLeft, r.bottomRight);
    const double left = scale(height, r.topLeft, r.bottomLeft), right = scale(height, r.topRight, r.bottomRight);
    return { std::min(r.topLeft * top, r.topLeft * left), std::min(r.topRight * top, r.topRight * right),
        std::min(r.bottomLeft * bottom, r.bottomLeft * left), std::min(r.bottomRight * bottom, r.bottomRight * right) };
}

// Uses the plain rectangle or the evenly rounded one where the radii allow it. Mixed radii go to
// roundRectPath, which takes only the size, so the bounds should start at 0, 0 as those from
// placeLit do.
std::shared_ptr<UIBezierPath> JVDeviceSyncDetailSwitchView::borderPathForBounds(const CGRect& bounds, Corners r)
{
    if (r.topLeft <= 0 && r.topRight <= 0 && r.bottomLeft <= 0 && r.bottomRight <= 0)
        return UIBezierPath::bezierPathWithRect(bounds);
    if (r.topLeft == r.topRight && r.topLeft == r.bottomLeft && r.topLeft == r.bottomRight)
        return UIBezierPath::bezierPathWithRoundedRect(bounds, r.topLeft);
    return roundRectPath(bounds.size.width, bounds.size.height, r);
}

// Runs clockwise from the end of the top-left corner, with y growing downwards, so the top-right
// arc goes from -pi / 2 to 0. A corner of radius 0 needs no arc, because the lines on both sides
// already meet there.
std::shared_ptr<UIBezierPath> JVDeviceSyncDetailSwitchView::roundRectPath(double W, double H, Corners radii)
{
    Corners r = fitted(W, H, radii);
    auto path = UIBezierPath::bezierPath();
    const double pi = M_PI;
    path->moveToPoint({ r.topLeft, 0 });
    path->addLineToPoint({ W - r.topRight, 0 });
    if (r.topRight > 0)
        path->addArcWithCenter({ W - r.topRight, r.topRight }, r.topRight, -pi / 2, 0, true);
    path->addLineToPoint({ W, H - r.bottomRight });
    if (r.bottomRight > 0)
        path->addArcWithCenter({ W - r.bottomRight, H - r.bottomRight }, r.bottomRight, 0, pi / 2, true);
    path->addLineToPoint({ r.bottomLeft, H });
    if (r.bottomLeft > 0)
        path->addArcWithCenter({ r.bottomLeft, H - r.bottomLeft }, r.bottomLeft, pi / 2, pi, true);
    path->addLineToPoint({ 0, r.topLeft });
    if (r.topLeft > 0)
        path->addArcWithCenter({ r.topLeft, r.topLeft }, r.topLeft, pi, pi * 3 / 2, true);
    path->closePath();
    return path;
}
