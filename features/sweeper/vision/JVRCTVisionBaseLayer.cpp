/*
 * Turns a list of cell entries into a shape path away from the main thread and installs it on the
 * layer. refresh copies the list and settings, numbers the build and sends it to a global queue;
 * the result comes back to the main queue, where apply takes or drops it by that number. clear
 * empties the layer and moves the same mark forward. The counting lock and the picture method
 * stand apart from this route and serve outside callers.
 */
#include "features/sweeper/vision/JVRCTVisionBaseLayer.h"

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/CGContext.h"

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
    // A width of zero or less is stored too, which makes refresh skip a path layer; the line width
    // keeps its last value.
    m_strokeWidth = w;
    if (w <= 0)
        return;
    // An outline gets half the width: 4 gives a line of 2.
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
    // The weak reference lets the layer go while a build runs. The counter is shared and outlives
    // it, so the count still falls.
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
    // If builds 1 and 2 are started and 2 arrives first, m_applied becomes 2 and build 1 stops
    // here. Otherwise old cells would replace newer ones.
    if (generation <= m_applied)
        return;
    m_applied = generation;
    // A build without a colour leaves the earlier colour in place, while its path, even a null
    // one, replaces the old.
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

void JVRCTVisionBaseLayer::lock()
{
    std::unique_lock held(m_lockMutex);
    // The condition is tested again after a wakeup, so a spurious one cannot take the count below
    // zero.
    m_lockFree.wait(held, [this] { return m_lockCount > 0; });
    --m_lockCount;
}

void JVRCTVisionBaseLayer::unlock()
{
    {
        std::lock_guard held(m_lockMutex);
        ++m_lockCount;
    }
    m_lockFree.notify_one();
}

UIImagePtr JVRCTVisionBaseLayer::getImageFromPathData(const Value& list) const
{
    CGSize size = bounds().size;
    double screen = JVRCTScreenScale() > 0 ? JVRCTScreenScale() : 1;
    // A layer 300 points wide on a screen scale of 3 gives a picture 100 pixels wide.
    UIGraphicsBeginImageContextWithOptions(size, false, 1 / screen);
    CGContext* context = UIGraphicsGetCurrentContext();
    if (context && list.isArray()) {
        for (const Value& entry : list.arrayValue()) {
            UIColorPtr color = JVRCTColorWithHex(entry["color"]);
            if (!color)
                continue;
            // One entry's own square, as the cells build draws it.
            auto square = JVRCTVisionLayerBuild::cells(Value::array({ entry }), m_radius, m_space);
            if (!square.path)
                continue;
            context->setFillColor(color);
            context->addPath(*square.path);
            context->fillPath();
        }
    }
    UIImagePtr image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
