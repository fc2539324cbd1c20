#pragma once
// JVRCTPointMapContentView: the zooming surface of a point map: four shape
// layers (outline, gap fill, data cells, barrier cells, bottom to top),
// then the charger and the robot icons.
//
//   content->setRn_radius(4);      // each drawing prop schedules a render
//   content->setRn_data(list);     // parsed once, on the render queue
//
// A render copies the props when it is scheduled, parses any new cell list
// and builds the shapes on its own serial queue (renders run one at a time,
// in the order they were started), and installs them on the main queue. A
// reset (initDataSource) drops the cells and every render started before
// it. A cell list adds to the cells already shown: a cell key seen before
// takes the new colour.
//
// Thread-safety: main thread only (the building happens behind it).

#include <cstdint>
#include <functional>
#include <memory>

#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "features/sweeper/point/JVRCTPointMapShapes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVRCTPointMapContentView;
class UIScrollView;

// What a point map content view asks of the map that zooms it and tells
// it; each operation is optional.
class JVRCTPointMapContentViewDelegate {
public:
    virtual ~JVRCTPointMapContentViewDelegate() = default;
    virtual bool respondsTo_scrollView() const { return false; }
    virtual std::shared_ptr<UIScrollView> scrollView() { return nullptr; }
    // A map coordinate to a content coordinate (increment: the width for
    // x, the height for y).
    virtual bool respondsTo_convertMapPoint_increment() const { return false; }
    virtual double convertMapPoint_increment(double a, double increment) const { (void)a, (void)increment; return 0; }
    // On the render queue, before the shapes are built.
    virtual bool respondsTo_pointMapContentViewWillRendering() const { return false; }
    virtual void pointMapContentViewWillRendering(JVRCTPointMapContentView& view) { (void)view; }
    // On the main thread, once the layers show the shapes.
    virtual bool respondsTo_pointMapContentViewDidRendering() const { return false; }
    virtual void pointMapContentViewDidRendering(JVRCTPointMapContentView& view) { (void)view; }
};

class JVRCTPointMapContentView : public UIView {
    JV_CLASS(JVRCTPointMapContentView, UIView)
public:
    JVRCTPointMapContentView();

    const std::shared_ptr<CAShapeLayer>& borderLayer() const { return m_borderLayer; }
    const std::shared_ptr<CAShapeLayer>& supplyLayer() const { return m_supplyLayer; }
    // Holds one filled sublayer per data colour.
    const std::shared_ptr<CAShapeLayer>& dataLayer() const { return m_dataLayer; }
    const std::shared_ptr<CAShapeLayer>& barrierLayer() const { return m_barrierLayer; }
    const std::shared_ptr<JVRCTSweeperMarkView>& markerImage() const { return m_marker; }
    const std::shared_ptr<JVRCTSweeperMarkView>& pileImage() const { return m_pile; }

    // The map (held weakly): its conversion is read when a render is
    // scheduled; it hears each render installed.
    void setDelegate(const std::shared_ptr<JVRCTPointMapContentViewDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<JVRCTPointMapContentViewDelegate> delegate() const { return m_delegate.lock(); }
    std::function<void()> doubleTapped;

    void setRn_width(double v) { m_settings.width = v; renderingMap(); }
    void setRn_height(double v) { m_settings.height = v; renderingMap(); }
    void setRn_radius(double v) { m_settings.radius = v; renderingMap(); }
    void setRn_space(double v) { m_settings.space = v; renderingMap(); }
    void setRn_pointType(int type) { m_settings.pointType = type; renderingMap(); }
    void setRn_data(const Value& list);
    void setRn_barrierColor(const Value& color);
    void setRn_strokeColor(const Value& color);
    void setRn_strokeWidth(double width);
    void setRn_limitPointNum(std::int64_t limit) { m_settings.limitPointNum = limit; renderingMap(); }
    void setRn_pointColor(const Value& color);
    const JVRCTPointMapSettings& settings() const { return m_settings; }

    // Bounds of the drawn cells as of the last installed render (−1 unset).
    int minX() const { return m_bounds[0]; }
    int minY() const { return m_bounds[1]; }
    int maxX() const { return m_bounds[2]; }
    int maxY() const { return m_bounds[3]; }
    // Segments of the outline and rectangles of the gap fill installed last.
    std::size_t borderSegments() const { return m_borderSegments; }
    std::size_t supplyRects() const { return m_supplyRects; }
    bool canRender() const;
    int renderingsInFlight() const { return m_inFlight; }

    void initDataSource();
    void renderingMap();
    // The icons keep their size whatever the zoom.
    void refresh(double zoomScale);

private:
    struct Cells;
    void install(std::uint64_t epoch, JVRCTPointMapShapes shapes, const std::array<int, 4>& bounds);

    std::weak_ptr<JVRCTPointMapContentViewDelegate> m_delegate;
    std::shared_ptr<CAShapeLayer> m_borderLayer { CAShapeLayer::layer() };
    std::shared_ptr<CAShapeLayer> m_supplyLayer { CAShapeLayer::layer() };
    std::shared_ptr<CAShapeLayer> m_dataLayer { CAShapeLayer::layer() };
    std::shared_ptr<CAShapeLayer> m_barrierLayer { CAShapeLayer::layer() };
    std::shared_ptr<JVRCTSweeperMarkView> m_marker;
    std::shared_ptr<JVRCTSweeperMarkView> m_pile;
    std::shared_ptr<DispatchQueue> m_queue { DispatchQueue::serial("point-map") };
    std::shared_ptr<Cells> m_cells;
    JVRCTPointMapSettings m_settings;
    Value m_data;
    bool m_isRenderMap { false };
    std::uint64_t m_epoch { 0 };
    std::array<int, 4> m_bounds { -1, -1, -1, -1 };
    std::size_t m_borderSegments { 0 };
    std::size_t m_supplyRects { 0 };
    int m_inFlight { 0 };
};
