#pragma once
// JVRCTVisionMapContentView: the zooming surface of a vision map: the
// history outline, the global and local cells and the robot's path
// (bottom to top), then the start point, the robot and the charger, the
// zones and walls the panel lists or adds while editing, and the spot
// (JVRCTVisionMapContentViewAreas holds the shapes from the panel).
//
// Coordinates: with r the radius and (W, H) the map view's frame size, the
// cell point (a, b) lies at content point (2r·a + W + r, 2r·b + H + r);
// the layers sit at (W, H), so icons, zones and cells always line up.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/sweeper/laser/JVRCTSweeperAppointView.h"
#include "features/sweeper/laser/JVRCTSweeperContentViewModel.h"
#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "features/sweeper/laser/JVRCTSweeperMarkView.h"
#include "features/sweeper/laser/JVRCTSweeperVWallView.h"
#include "features/sweeper/util/JVRCTSweeperChangeModel.h"
#include "features/sweeper/util/JVRCTSweeperContentViewProtocol.h"
#include "features/sweeper/vision/JVRCTVisionBaseLayer.h"
#include "platform/uikit/view/UIView.h"

class UIGestureRecognizer;
class UIScrollView;

class JVRCTVisionMapContentView;

// What a vision map content view tells the map that zooms it, and asks of
// it; each operation is optional.
class JVRCTVisionMapContentViewDelegate {
public:
    virtual ~JVRCTVisionMapContentViewDelegate() = default;
    virtual bool respondsTo_scrollView() const { return false; }
    virtual std::shared_ptr<UIScrollView> scrollView() { return nullptr; }
    // Never sent: the history layer's builds report as the global one's.
    virtual bool respondsTo_visionMapHistoryDidRendering() const { return false; }
    virtual void visionMapHistoryDidRendering(JVRCTVisionMapContentView& view) { (void)view; }
    // The history or the global layer applied a build.
    virtual bool respondsTo_visionMapGlobalDidRendering() const { return false; }
    virtual void visionMapGlobalDidRendering(JVRCTVisionMapContentView& view) { (void)view; }
    virtual bool respondsTo_visionMapLocalDidRendering() const { return false; }
    virtual void visionMapLocalDidRendering(JVRCTVisionMapContentView& view) { (void)view; }
    virtual bool respondsTo_visionMapPathDidRendering() const { return false; }
    virtual void visionMapPathDidRendering(JVRCTVisionMapContentView& view) { (void)view; }
};

class JVRCTVisionMapContentView : public UIView,
                                  public JVRCTSweeperContentViewProtocol,
                                  public JVRCTSweeperEditViewDelegate,
                                  public JVRCTSweeperContentViewModelDataSource {
    JV_CLASS(JVRCTVisionMapContentView, UIView)
public:
    JVRCTVisionMapContentView();

    const std::shared_ptr<JVRCTVisionBaseLayer>& historyLayer() const { return m_history; }
    const std::shared_ptr<JVRCTVisionBaseLayer>& globalLayer() const { return m_global; }
    const std::shared_ptr<JVRCTVisionBaseLayer>& localLayer() const { return m_local; }
    const std::shared_ptr<JVRCTVisionBaseLayer>& pathLayer() const { return m_path; }
    const std::shared_ptr<JVRCTSweeperMarkView>& markerImage() const { return m_marker; }
    const std::shared_ptr<JVRCTSweeperMarkView>& initialImage() const { return m_initial; }
    const std::shared_ptr<JVRCTSweeperMarkView>& pileImage() const { return m_pile; }
    // The spot (map state 1): a pin the user puts down by a tap while editing.
    std::shared_ptr<JVRCTSweeperAppointView> spotMarker() const;
    void setAppointIcon(const Value& url);
    // The panel's spots (1), cleaning zones (2), no-go zones (3) and walls
    // (4) as point lists in cells, drawn at the next update; and each
    // kind's colour.
    void setAreaList(std::uint64_t type, const Value& list);
    void setAreaColor(std::uint64_t type, const Value& color);
    void handleSingleTap(CGPoint at);
    // The zones and walls on the map, in stacking order.
    std::vector<std::shared_ptr<JVRCTSweeperCropView>> zones() const;
    std::vector<std::shared_ptr<JVRCTSweeperVWallView>> walls() const;

    std::string mapId() const override { return m_mapId; }
    void setMapId(const std::string& mapId) override { m_mapId = mapId; }
    std::uint64_t mapState() const override { return m_mapState; }
    void setMapState(std::uint64_t state) override { m_mapState = state; }
    bool editMap() const override { return m_editMap; }
    void setEditMap(bool edit) override { m_editMap = edit; }
    bool mainMap() const override { return m_mainMap; }
    void setMainMap(bool main) override { m_mainMap = main; }
    // {"type": state, "data": the zones of that state, corners in cells}.
    Value userInfo() const override;
    // Vision maps keep no area records: the type-map module reads the state only.
    Value getMapPointsInfo() const override { return Value(); }
    void updateMapStateAndEditInfo() override;
    void setSweeperViewEnabled() override;
    // 2 or 3: a zone of 40 screen points round the robot (or the preset
    // zoom's point, or the middle) while editing the main map; 4: the next
    // one-finger stroke draws a wall instead of moving the map.
    void setContentViewRectType(std::uint64_t type) override;
    std::function<void(const Value& list)> didEditZone;

    // The map that zooms this view and hears its layers' builds (held weakly).
    void setDelegate(const std::shared_ptr<JVRCTVisionMapContentViewDelegate>& delegate);
    bool canRendering() const override { return m_width > 0 && m_height > 0 && m_radius > 0; }
    double mapZoomScale() const override;
    bool respondsTo_mapPointScaleWithPoint() const override { return true; }
    CGPoint mapPointScaleWithPoint(CGPoint cell) const override;
    bool respondsTo_mapPointReScaleWithPoint() const override { return true; }
    CGPoint mapPointReScaleWithPoint(CGPoint v) const override;
    // The shapes' lists, touchable state and read-back.
    const JVRCTSweeperContentViewModel& viewModel() const { return m_model; }

    void setRn_width(double v);
    void setRn_height(double v);
    void setRn_radius(double v);
    // The view's own size, where the layers and the cells' origin sit.
    void setFrameSize(CGSize size);
    void setRn_scale(const Value& scale);
    const Value& rn_scale() const { return m_scale; }
    void updateVisionMapScale(const Value& scale);
    // Icons: the kit's pictures unless the panel names its own by URL.
    void updateCurrentPos(const Value& pos, const Value& markerIcon = Value());
    void updateInitialPos(const Value& pos, const Value& initialIcon = Value());
    void updatePilePosition(const Value& pos, const Value& pileIcon = Value());
    void initDataSource();
    void refresh(double zoomScale);
    void handleDoubleTap(CGPoint at);

    // Its zones' and walls' edits: a picked shape of the state's kind is
    // the one edited, an edited or closed zone is reported, a closed shape
    // leaves.
    bool respondsTo_sweeperEditViewDidBeginEditing() const override { return true; }
    void sweeperEditViewDidBeginEditing(UIView& view) override;
    bool respondsTo_sweeperEditViewDidEndEditing() const override { return true; }
    void sweeperEditViewDidEndEditing(UIView& view) override;
    bool respondsTo_sweeperEditViewDidClose() const override { return true; }
    void sweeperEditViewDidClose(UIView& view) override;

private:
    void place(JVRCTSweeperMarkView& icon, const Value& pos, const Value& url, const char* placeholder);
    void handleWallStroke(UIGestureRecognizer& pan);
    void setWallDrawing(bool on);
    Value zonePoints(const JVRCTSweeperCropView& zone) const;

    std::shared_ptr<JVRCTVisionBaseLayer> m_history { std::make_shared<JVRCTVisionBaseLayer>(JVRCTVisionBaseLayer::Kind::Outline) };
    std::shared_ptr<JVRCTVisionBaseLayer> m_global { std::make_shared<JVRCTVisionBaseLayer>() };
    std::shared_ptr<JVRCTVisionBaseLayer> m_local { std::make_shared<JVRCTVisionBaseLayer>() };
    std::shared_ptr<JVRCTVisionBaseLayer> m_path { std::make_shared<JVRCTVisionBaseLayer>(JVRCTVisionBaseLayer::Kind::Path) };
    std::shared_ptr<JVRCTSweeperMarkView> m_initial;
    std::shared_ptr<JVRCTSweeperMarkView> m_marker;
    std::shared_ptr<JVRCTSweeperMarkView> m_pile;
    std::shared_ptr<UIGestureRecognizer> m_wallPan;
    std::shared_ptr<UIGestureRecognizer> m_doubleTap;
    std::shared_ptr<UIGestureRecognizer> m_singleTap;
    // The shapes, the panel's lists and colours.
    JVRCTSweeperContentViewModel m_model { *this, this };
    std::weak_ptr<JVRCTSweeperVWallView> m_drawing;
    CGPoint m_wallFrom;
    std::shared_ptr<UIScrollView> delegateScrollView() const;
    std::weak_ptr<JVRCTVisionMapContentViewDelegate> m_delegate;
    std::string m_mapId;
    std::uint64_t m_mapState { 0 };
    bool m_editMap { false };
    bool m_mainMap { true };
    double m_width { 0 }, m_height { 0 }, m_radius { 0 };
    CGSize m_frameSize;
    Value m_scale;
    Value m_currentPos;
};
