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
// Editing (map state 3 no-go zones, 4 virtual walls, 5 split lines, while the panel
// allows editing): setContentViewRectType(3) adds a zone of 120 × 120
// screen points at the screen's middle (each further one 8 points lower
// and to the right); setContentViewRectType(4) arms the next one-finger
// stroke to draw a wall. userInfo() gives the shapes of the current state
// in map units from the bitmap's top-left pixel; edits and removals are
// reported through didAddVAreaView and didAddVWallView.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/sweeper/laser/JVRCTLaserAppointLayer.h"
#include "features/sweeper/laser/JVRCTLaserMapLayer.h"
#include "features/sweeper/laser/JVRCTLaserPathLayer.h"
#include "features/sweeper/laser/JVRCTLaserSplitLineView.h"
#include "features/sweeper/laser/JVRCTSweeperAppointView.h"
#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"
#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "features/sweeper/laser/JVRCTSweeperVWallView.h"
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperChangeModel.h"
#include "features/sweeper/util/JVRCTSweeperContentViewProtocol.h"
#include "platform/uikit/view/UIView.h"

class UIPanGestureRecognizer;
class UIScrollView;

// What a laser map content view asks of the map that zooms it.
class JVRCTLaserMapContentViewDelegate {
public:
    virtual ~JVRCTLaserMapContentViewDelegate() = default;
    // The scroll view that zooms the content view.
    virtual std::shared_ptr<UIScrollView> scrollView() = 0;
};

class JVRCTLaserMapContentView : public UIView,
                                 public JVRCTSweeperContentViewProtocol,
                                 public JVRCTSweeperEditViewDelegate,
                                 public JVRCTSweeperContentViewModelDataSource {
    JV_CLASS(JVRCTLaserMapContentView, UIView)
public:
    explicit JVRCTLaserMapContentView(const CGRect& frame = {});

    const std::shared_ptr<JVRCTLaserMapLayer>& mapLayer() const { return m_mapLayer; }
    const std::shared_ptr<JVRCTLaserPathLayer>& pathLayer() const { return m_pathLayer; }
    const std::shared_ptr<JVRCTLaserAppointLayer>& appointLayer() const { return m_appointLayer; }
    const std::shared_ptr<JVRCTSweeperMarkView>& markerImage() const { return m_marker; }
    const std::shared_ptr<JVRCTSweeperMarkView>& pileImage() const { return m_pile; }

    // The content-view contract of the map-state registry.
    std::string mapId() const override { return m_mapId; }
    void setMapId(const std::string& mapId) override { m_mapId = mapId; }
    std::uint64_t mapState() const override { return m_mapState; }
    void setMapState(std::uint64_t state) override;
    bool editMap() const override { return m_editMap; }
    void setEditMap(bool edit) override { m_editMap = edit; }
    bool mainMap() const override { return m_mainMap; }
    void setMainMap(bool main) override { m_mainMap = main; }
    Value userInfo() const override;
    void updateMapStateAndEditInfo() override;
    void setSweeperViewEnabled() override;
    void setContentViewRectType(std::uint64_t type) override;
    // Area records by id (panels that address the map by its id): zones
    // and walls drawn from their points, changed by a deep merge that keeps
    // their drawn geometry, and removed with their views.
    bool answersAreaOperations() const override { return true; }
    bool addAreaWithJSON(const Value& area) override;
    // The panel's area records for typed maps: all are kept (and drawn while
    // maps are typed), those with an id become addressable by it.
    bool addAreaListWithJSON(const Value& list) override;
    const std::vector<JVRCTSweeperAreaInfo>& areaInfoCaches() const { return m_model.areaInfoCaches(); }
    // The shapes' records, lists, settings and views by id.
    JVRCTSweeperContentViewModel& viewModel() { return m_model; }
    const JVRCTSweeperContentViewModel& viewModel() const { return m_model; }
    bool updateAreaInfoWithJSON(const Value& changes) override;
    bool removeAreaListWithJSON(const Value& ids) override;
    Value getMapPointsInfo() const override { return userInfo(); }
    const std::map<std::string, JVRCTSweeperAreaInfo>& areaInfoMapping() const { return m_model.areaInfoMapping(); }
    // A panel's own list of one kind (1 pins, 2 cleaning zones, 3 no-go
    // zones, 4 walls; points from the map's origin) replaces the kind's
    // shapes drawn so far, by an earlier list or by the user. Ignored while
    // maps are typed.
    void setAreaList(std::uint64_t type, const Value& list);
    // The fill of a kind's shapes that bring none of their own.
    void setAreaColor(std::uint64_t type, const Value& color);
    // Size read-out, smallest side, turn handle and pin picture of the
    // shapes drawn from now on (and at the next rebuild).
    JVRCTSweeperRNAttribute& rnAttribute() { return m_model.rnAttribute(); }
    std::function<void(const std::string& areaId)> didLongPressInAreaView;
    // A tap on an area record's zone that is not being edited (a room of a
    // typed map), with its id: how a panel learns a room was picked.
    std::function<void(const std::string& areaId)> didTapInAreaView;
    std::shared_ptr<UIView> areaViewWithId(const std::string& areaId) const { return m_model.areaViewWithId(areaId); }
    // Each report: a list holding the edited shape's points, or empty when
    // one was removed.
    std::function<void(const Value& list)> didAddVAreaView;
    std::function<void(const Value& list)> didAddVWallView;
    const std::vector<std::shared_ptr<JVRCTSweeperCropView>>& zones() const { return m_zones; }
    const std::vector<std::shared_ptr<JVRCTSweeperVWallView>>& walls() const { return m_walls; }
    // Room split lines, drawn by one-finger strokes in map state 5; they go
    // when the state changes.
    const std::vector<std::shared_ptr<JVRCTLaserSplitLineView>>& splitLines() const { return m_splitLines; }
    // The one appointment pin (map state 1), from an area record of type 1;
    // it drops onto its point from above the map.
    std::shared_ptr<JVRCTSweeperAppointView> appointPin() const;

    // The map that zooms this view (held weakly).
    void setDelegate(const std::shared_ptr<JVRCTLaserMapContentViewDelegate>& delegate) { m_delegate = delegate; }
    // A spot the user tapped for the pin (map state 1), as
    // [{"x", "y"}] in map units from the bitmap's top-left pixel.
    std::function<void(const Value& list)> didAddAppointView;
    // True: the one-finger stroke draws and taps are off; false: the
    // other way round.
    void setPanGestureEnable(bool on);
    // The area type a map state edits (1 to 4), 0 for the others.
    static std::uint64_t areaTypeFromMapState(std::uint64_t state) { return state >= 1 && state <= 4 ? state : 0; }
    std::function<void()> didRendering;

    bool canRendering() const override { return m_mapLayer->canRender(); }
    double mapZoomScale() const override;
    CGPoint mapLayerOrigin() const;
    bool respondsTo_mapPointScaleWithPoint() const override { return true; }
    CGPoint mapPointScaleWithPoint(CGPoint p) const override;
    bool respondsTo_mapPointReScaleWithPoint() const override { return true; }
    CGPoint mapPointReScaleWithPoint(CGPoint v) const override;
    // A zone or wall its model made or updated: listed, stacked, touchable
    // in its own state, and reported.
    bool respondsTo_sweeperMapViewDidAddMapRectView_mapType() const override { return true; }
    void sweeperMapViewDidAddMapRectView_mapType(UIView* view, std::uint64_t type) override;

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
    // While editing the main map: in state 1 the pin goes to the tap; in
    // states 2 and 3 the zone being edited hides its handles, in state 4
    // the wall being edited.
    void handleSingleTap(CGPoint at);
    // A finger held a second on a saved zone or wall while the panel
    // allows editing, whatever kind is edited now: the panel hears its id,
    // and the shape shows its handles once the map state turns to its kind
    // (at once when it already is).
    void handleHold(CGPoint at);
    // Cleaning zones under the path at rest (above the robot while any
    // state is edited), then no-go zones and walls, then the pin on top.
    void sortSubViewsOrder();
    // A zone's name moves off the shapes drawn over its middle, so a room
    // under a no-go zone still reads.
    void keepZoneLabelsClear();
    // Size read-outs of zones side by side move apart along their row, as
    // a group round where they would stand, so none touches another; and
    // off any zone's handles that show.
    void keepZoneReadOutsApart();
    // The touch boxes of the zones' handles that show, in this view.
    std::vector<CGRect> shownZoneHandles() const;
    // Log lines only: the map cells a split line from a to b (view points)
    // crosses, with their values.
    void calculateSpliteNodeWithPoint_otherPoint(CGPoint a, CGPoint b) const;

    // Its zones' and walls' edits: a picked shape is the one edited, an
    // edit is written back and reported, a closed one leaves, a held zone
    // tells the panel.
    bool respondsTo_sweeperEditViewDidBeginEditing() const override { return true; }
    void sweeperEditViewDidBeginEditing(UIView& view) override;
    bool respondsTo_sweeperEditViewDidEndEditing() const override { return true; }
    void sweeperEditViewDidEndEditing(UIView& view) override;
    bool respondsTo_sweeperEditViewDidClose() const override { return true; }
    void sweeperEditViewDidClose(UIView& view) override;
    bool respondsTo_sweeperEditViewDidLongPress() const override { return true; }
    void sweeperEditViewDidLongPress(UIView& view) override;
    // A zone's handles shown or hidden move the read-outs near them.
    bool respondsTo_sweeperEditViewDidShowEditingHandles() const override { return true; }
    void sweeperEditViewDidShowEditingHandles(UIView& view) override;
    bool respondsTo_sweeperEditViewDidHideEditingHandles() const override { return true; }
    void sweeperEditViewDidHideEditingHandles(UIView& view) override;

private:
    CGAffineTransform inverseZoom() const;
    Value zonePoints(const JVRCTSweeperCropView& zone) const;
    Value wallPoints(const JVRCTSweeperVWallView& wall) const;
    void handleWallStroke(UIPanGestureRecognizer& pan);
    // Where a new zone or a wall's end may go: within the map view as it
    // shows now, half a handle in from its edges, so no handle is cut off
    // (the screen's middle may lie above a panel's map).
    CGRect editableArea() const;
    CGPoint keptInEditableArea(CGPoint p) const;
    void handleSplitStroke(UIPanGestureRecognizer& pan);
    void refreshSplitting();
    void putAppointPin(CGPoint at);
    // The held shape, once the map state is its kind: it is the one edited.
    void selectPicked();
    // `zone` (or none) shows its handles; the other zones of its type hide theirs.
    void setEditingZone(JVRCTSweeperCropView* zone, std::uint64_t type);
    // Shapes its model took off this view leave the lists too.
    void forgetRemovedShapes();
    void removeZone(JVRCTSweeperCropView& zone);
    void removeWall(JVRCTSweeperVWallView& wall);
    bool refreshAreaViewWithModel(JVRCTSweeperAreaInfo& info);
    bool refreshZone(JVRCTSweeperAreaInfo& info);
    bool refreshWall(JVRCTSweeperAreaInfo& info);
    bool refreshAppoint(JVRCTSweeperAreaInfo& info);
    void watchZone(JVRCTSweeperCropView& zone);
    void watchWall(JVRCTSweeperVWallView& wall);
    // `wall` (or none) shows its handles; the other walls hide theirs.
    void setEditingWall(JVRCTSweeperVWallView* wall);
    JVRCTSweeperChangeModel* changeModel(std::uint64_t type) { return m_model.changeModel(type); }
    // The user's move, resize or turn written back into the shape's record
    // (and its entry of a panel's list), in map units from the map's origin.
    void recordZoneEdit(const JVRCTSweeperCropView& zone);
    // Tells the panel a no-go zone's corners while no-go zones are edited.
    void reportZone(JVRCTSweeperCropView& zone);
    void recordWallEdit(const JVRCTSweeperVWallView& wall);
    void recordEditedPoints(const std::string& areaId, const std::vector<CGPoint>& ends);
    CGPoint mapPointFromOrigin(CGPoint v) const;

    std::shared_ptr<JVRCTLaserMapLayer> m_mapLayer { JVRCTLaserMapLayer::mapLayer() };
    std::shared_ptr<CALayer> m_originLayer { CALayer::layer() };
    std::shared_ptr<JVRCTLaserPathLayer> m_pathLayer;
    std::shared_ptr<JVRCTLaserAppointLayer> m_appointLayer;
    std::shared_ptr<JVRCTSweeperMarkView> m_marker;
    std::shared_ptr<JVRCTSweeperMarkView> m_pile;
    std::shared_ptr<UIScrollView> delegateScrollView() const;
    std::weak_ptr<JVRCTLaserMapContentViewDelegate> m_delegate;
    std::shared_ptr<UIGestureRecognizer> m_singleTap, m_doubleTap;
    std::shared_ptr<UIPanGestureRecognizer> m_wallPan;
    std::vector<std::shared_ptr<JVRCTSweeperCropView>> m_zones;
    std::vector<std::shared_ptr<JVRCTSweeperVWallView>> m_walls;
    std::shared_ptr<JVRCTSweeperVWallView> m_drawing;
    std::vector<std::shared_ptr<JVRCTLaserSplitLineView>> m_splitLines;
    CGPoint m_splitFrom;
    // The shape held last, by id (a rebuild makes its view anew) or, for
    // one the user drew, by its view.
    std::string m_pickedId;
    std::weak_ptr<UIView> m_picked;
    JVRCTSweeperContentViewModel m_model { *this, this };
    std::string m_mapId;
    std::uint64_t m_mapState { 0 };
    std::uint64_t m_vAreaFlag { 0 };
    bool m_editMap { false };
    bool m_mainMap { true };
};
