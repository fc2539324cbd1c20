#pragma once
// JVRCTVisionBaseLayer: one layer of a vision map, drawing a list of cell
// entries as filled squares (the global and local layers), an outline
// (JVRCTVisionHistoryLayer) or a line through the cell centres
// (JVRCTVisionPathLayer). Nothing is drawn until width, height and radius
// are positive (and, for the path, a stroke width).
//
//   layer->JVRCTVisionLayerDidRender = [](JVRCTVisionBaseLayer&) { ...place icons... };
//   layer->setRn_pointData(list);          // built behind the main thread
//
// Each change starts a build on a global queue with a copy of the list
// and settings; builds are applied on the main queue in the order they
// were started: one that finishes after a later one is dropped.
//
// Thread-safety: main thread only.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "features/sweeper/vision/JVRCTVisionLayerBuild.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAShapeLayer.h"

class JVRCTVisionBaseLayer : public CAShapeLayer {
    JV_CLASS(JVRCTVisionBaseLayer, CAShapeLayer)
public:
    enum class Kind { Cells, Outline, Path };
    explicit JVRCTVisionBaseLayer(Kind kind = Kind::Cells);

    Kind kind() const { return m_kind; }
    void setRn_width(double v) { m_width = v; refresh(); }
    void setRn_height(double v) { m_height = v; refresh(); }
    void setRn_radius(double v) { m_radius = v; refresh(); }
    void setRn_space(double v) { m_space = v; }
    void setRn_pointData(const Value& list) { m_data = list; refresh(); }
    void setRn_strokeWidth(double w);
    double rn_radius() const { return m_radius; }
    double rn_strokeWidth() const { return m_strokeWidth; }
    const Value& rn_pointData() const { return m_data; }
    bool didRendered() const { return m_didRendered; }
    bool canRender() const { return m_width > 0 && m_height > 0 && m_radius > 0; }
    double convertMapPoint(double v, double increment) const { return m_radius + (2 * m_radius + m_space) * v + increment; }
    // Outline segments of the build applied last.
    std::size_t segments() const { return m_segments; }
    int buildsInFlight() const { return *m_inFlight; }

    // The path layer only: a thinner line when zoomed in.
    void setZoomScale(double zoom);

    std::function<void(JVRCTVisionBaseLayer&)> JVRCTVisionLayerWillRender;
    std::function<void(JVRCTVisionBaseLayer&)> JVRCTVisionLayerDidRender;

    void refresh();
    // Takes the drawing away; the settings and the list stay.
    void clear();

    // The layer's path lock, a counting lock of one for callers that build
    // on their own: lock waits without a limit, unlock gives it back. The
    // layer's own builds never take it.
    void lock();
    void unlock();

    // Cell entries drawn as filled squares, each in its own colour, into a
    // picture of the layer's bounds (not opaque); for callers that want
    // the cells as one picture.
    UIImagePtr getImageFromPathData(const Value& list) const;

private:
    void setup();
    void apply(std::uint64_t generation, JVRCTVisionLayerBuild build);

    Kind m_kind;
    double m_width { 0 }, m_height { 0 }, m_radius { 0 }, m_space { 0 }, m_strokeWidth { 0 };
    Value m_data;
    bool m_didRendered { false };
    std::size_t m_segments { 0 };
    std::uint64_t m_started { 0 };
    std::uint64_t m_applied { 0 };
    std::shared_ptr<int> m_inFlight { std::make_shared<int>(0) };
    std::mutex m_lockMutex;
    std::condition_variable m_lockFree;
    int m_lockCount { 1 };
};
