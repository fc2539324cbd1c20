#pragma once
// JVRCTLaserMapContentView: the zooming surface of a laser map: the map
// bitmap, the cleaned and planned paths, and the robot and charger marks.
//
// Coordinates: s is the map layer's scale, O its origin and M its size (in
// view points), W × H this view's bounds. The bitmap's top-left corner L
// lies at (W/2 − O.x, H/2 − O.y) on the main map (the map's origin at the
// middle) and at (W/2 − M.width/2, H/2 − M.height/2) on any other.
//   mapPointScaleWithPoint:   p ↦ (p.x·s + O.x + L.x, p.y·s + O.y + L.y)
//   mapPointReScaleWithPoint: v ↦ ((v.x − L.x)/s, (v.y − L.y)/s)
// Points coming in are measured from the map's origin; points going out
// from the bitmap's top-left pixel, so the second is not the first's
// inverse: it gives p plus the model's origin point. Panels rely on both.
//
//   content->mapLayer()->setMapModel(model, scale);
//   content->renderingLaserMap();        // didRendering follows on main
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTLaserAppointLayer.h"
#include "features/sweeper/laser/JVRCTLaserMapLayer.h"
#include "features/sweeper/laser/JVRCTLaserPathLayer.h"
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "platform/uikit/view/UIView.h"

class UIScrollView;

class JVRCTLaserMapContentView : public UIView {
    JV_CLASS(JVRCTLaserMapContentView, UIView)
public:
    explicit JVRCTLaserMapContentView(const CGRect& frame = {});

    const std::shared_ptr<JVRCTLaserMapLayer>& mapLayer() const { return m_mapLayer; }
    const std::shared_ptr<JVRCTLaserPathLayer>& pathLayer() const { return m_pathLayer; }
    const std::shared_ptr<JVRCTLaserAppointLayer>& appointLayer() const { return m_appointLayer; }
    const std::shared_ptr<JVRCTSweeperMarkView>& markerImage() const { return m_marker; }
    const std::shared_ptr<JVRCTSweeperMarkView>& pileImage() const { return m_pile; }

    bool mainMap() const { return m_mainMap; }
    void setMainMap(bool main) { m_mainMap = main; }
    // The scroll view that zooms this view (held weakly).
    void setScrollView(const std::shared_ptr<UIScrollView>& scroll) { m_scroll = scroll; }
    std::function<void()> didRendering;

    bool canRendering() const { return m_mapLayer->canRender(); }
    double mapZoomScale() const;
    CGPoint mapLayerOrigin() const;
    CGPoint mapPointScaleWithPoint(CGPoint p) const;
    CGPoint mapPointReScaleWithPoint(CGPoint v) const;

    void initDataSource();
    void renderingLaserMap();
    void renderingPointPath();
    void renderingPlanPath();
    void updateCurrentPos(const Value& pos, const Value& markerIcon);
    void updatePilePosition(const Value& pos, const Value& pileIcon);
    // After every zoom step: marks keep their screen size.
    void refresh(double zoomScale);
    // Back to the smallest zoom about the content's middle (a double tap).
    void handleDoubleTap();

private:
    CGAffineTransform inverseZoom() const;

    std::shared_ptr<JVRCTLaserMapLayer> m_mapLayer { JVRCTLaserMapLayer::mapLayer() };
    std::shared_ptr<CALayer> m_originLayer { CALayer::layer() };
    std::shared_ptr<JVRCTLaserPathLayer> m_pathLayer;
    std::shared_ptr<JVRCTLaserAppointLayer> m_appointLayer;
    std::shared_ptr<JVRCTSweeperMarkView> m_marker;
    std::shared_ptr<JVRCTSweeperMarkView> m_pile;
    std::weak_ptr<UIScrollView> m_scroll;
    bool m_mainMap { true };
    bool m_gesturesAdded { false };
};
