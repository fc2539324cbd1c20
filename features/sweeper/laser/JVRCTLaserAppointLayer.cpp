/*
 * Draws the planned path as one stroked shape layer over the whole view. The setters only store
 * width, colour and points; a line appears when a render call finds all of them present. Rendering
 * builds the path in the background from copies and hands it back to the main queue, where a
 * generation counter drops results that a later render or a clear has overtaken.
 */
#include "features/sweeper/laser/JVRCTLaserAppointLayer.h"

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTLaserAppointLayer);

JVRCTLaserAppointLayer::JVRCTLaserAppointLayer(const CGRect& frame) : UIView(frame)
{
    m_shape->setFrame(bounds());
    // A shape layer fills its path with black by default, which would paint the areas the line
    // encloses.
    m_shape->setFillColor(nullptr);
    layer()->addSublayer(m_shape);
}

void JVRCTLaserAppointLayer::layoutSubviews()
{
    UIView::layoutSubviews();
    // A sublayer does not follow its view's size by itself.
    m_shape->setFrame(bounds());
}

void JVRCTLaserAppointLayer::setPathWidth(float width)
{
    m_pathWidth = width;
    m_shape->setLineWidth(width);
}

void JVRCTLaserAppointLayer::setPathColor(Value color)
{
    m_pathColor = std::move(color);
    m_shape->setStrokeColor(JVRCTColorWithHex(m_pathColor));
}

// Anything that does not parse to an array leaves the points nil, so canRender turns false while
// the raw text is still kept.
void JVRCTLaserAppointLayer::setPathData(Value text)
{
    m_pathData = std::move(text);
    m_pathPoints = JVRCTObjectFromJSONString(m_pathData);
    if (!m_pathPoints.isArray())
        m_pathPoints = Value();
}

bool JVRCTLaserAppointLayer::canRender() const
{
    return m_pathWidth > 0 && !m_pathColor.isNil() && !m_pathData.isNil() && m_pathPoints.isArray();
}

// Points A, B, skip, C, D give move A, line B, move C, line D. Each is scaled before it is
// shifted: x 10 at scale 2 with origin 5 lands at 25.
std::shared_ptr<UIBezierPath> JVRCTLaserAppointLayer::buildPath(const Value& points, CGPoint origin, double scale)
{
    auto path = UIBezierPath::bezierPath();
    bool penDown = false;
    for (const Value& p : points.arrayValue()) {
        if (p.contains("skip") && p["skip"].boolValue()) {
            penDown = false;
            continue;
        }
        CGPoint m = JVRCTConvertPointFromDic(p);
        CGPoint at { m.x * scale + origin.x, m.y * scale + origin.y };
        penDown ? path->addLineToPoint(at) : path->moveToPoint(at);
        penDown = true;
    }
    return path;
}

void JVRCTLaserAppointLayer::renderWithOrigin(CGPoint origin, double scale)
{
    if (!canRender())
        return;
    setHidden(false);
    m_shape->setFrame(bounds());
    m_shape->setLineDashPattern({ 5, 2 });
    m_shape->setFillColor(nullptr);
    std::uint64_t generation = ++m_generation;
    auto weak = weakFromThis<JVRCTLaserAppointLayer>();
    // The block works on copies, so setters may run on the main queue meanwhile, and it holds the
    // view weakly so as not to keep it alive.
    DispatchQueue::global()->async([weak, points = m_pathPoints, origin, scale, generation] {
        auto path = buildPath(points, origin, scale);
        DispatchQueue::main()->async([weak, path, generation] {
            auto self = weak.lock();
            if (self && generation == self->m_generation)
                self->m_shape->setPath(path);
        });
    });
}

void JVRCTLaserAppointLayer::clearLayer()
{
    // Without the new generation, a build still under way would put the line back after the clear.
    ++m_generation;
    m_shape->setPath(nullptr);
}
