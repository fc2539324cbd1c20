#include "features/sweeper/vision/JVRCTVisionBaseLayer.h"

#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(JVRCTVisionBaseLayer);

JVRCTVisionBaseLayer::JVRCTVisionBaseLayer(Kind kind) : m_kind(kind) { setup(); }

void JVRCTVisionBaseLayer::setup()
{
    if (m_kind == Kind::Outline) {
        setLineCap(CGLineCap::Round);
        setLineJoin(CGLineJoin::Round);
    }
    if (m_kind != Kind::Cells)
        setFillColor(nullptr);
}

void JVRCTVisionBaseLayer::clear()
{
    // Builds still on their way belong to the drawing being taken away.
    m_applied = m_started;
    if (m_kind != Kind::Cells)
        setStrokeColor(nullptr);
    setPath(nullptr);
    setContents(nullptr);
    setup();
}

void JVRCTVisionBaseLayer::setRn_strokeWidth(double w)
{
    m_strokeWidth = w;
    if (w <= 0)
        return;
    setLineWidth(m_kind == Kind::Outline ? w * 0.5 : w);
    setLineCap(CGLineCap::Round);
    setLineJoin(CGLineJoin::Round);
    refresh();
}

void JVRCTVisionBaseLayer::setZoomScale(double zoom)
{
    if (m_kind == Kind::Path && zoom >= 1)
        setLineWidth(m_strokeWidth / zoom);
}

void JVRCTVisionBaseLayer::refresh()
{
    if (!canRender() || (m_kind == Kind::Path && m_strokeWidth <= 0))
        return;
    if (JVRCTVisionLayerWillRender)
        JVRCTVisionLayerWillRender(*this);
    Value list = m_data;
    double r = m_radius, s = m_space;
    Kind kind = m_kind;
    std::uint64_t generation = ++m_started;
    auto weak = weakFromThis<JVRCTVisionBaseLayer>();
    auto inFlight = m_inFlight;
    ++*inFlight;
    DispatchQueue::global()->async([weak, list, r, s, kind, generation, inFlight] {
        auto build = kind == Kind::Cells ? JVRCTVisionLayerBuild::cells(list, r, s)
            : kind == Kind::Outline      ? JVRCTVisionLayerBuild::outline(list, r, s)
                                         : JVRCTVisionLayerBuild::polyline(list, r, s);
        DispatchQueue::main()->async([weak, generation, inFlight, build = std::move(build)]() mutable {
            --*inFlight;
            if (auto self = weak.lock())
                self->apply(generation, std::move(build));
        });
    });
}

void JVRCTVisionBaseLayer::apply(std::uint64_t generation, JVRCTVisionLayerBuild build)
{
    if (generation <= m_applied)
        return;
    m_applied = generation;
    if (build.color) {
        if (m_kind == Kind::Cells) {
            setFillColor(build.color);
            if (m_strokeWidth > 0)
                setStrokeColor(build.color);
        } else {
            setStrokeColor(build.color);
        }
    }
    setPath(build.path);
    m_segments = build.segments;
    if (m_kind != Kind::Path)
        m_didRendered = true;
    if (JVRCTVisionLayerDidRender)
        JVRCTVisionLayerDidRender(*this);
}
