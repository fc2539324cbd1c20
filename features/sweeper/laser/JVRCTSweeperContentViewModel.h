#pragma once
// JVRCTSweeperContentViewModel: the editable shapes on top of a robot map
// (the appointment pin, cleaning zones, no-go zones and walls) as one map
// content view holds them: the panel's drawing settings and lists, the
// area records and their views by id, which shapes of a map state are
// touchable and edited, and what they read back as in map units.
//
//   JVRCTSweeperContentViewModel model(*content, content);  // the content view is its data source
//   model.changeModel(3)->setList(zones);
//   Value back = model.getMapPointsFromState_pointReScaleUsingFunction(3);
//
// The model knows the map only through its data source: whether it can be
// drawn, its zoom, and map to view coordinates and back. It lives inside
// its content view and never owns it.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/sweeper/laser/JVRCTSweeperAppointView.h"
#include "features/sweeper/laser/JVRCTSweeperCropView.h"
#include "features/sweeper/laser/JVRCTSweeperVWallView.h"
#include "features/sweeper/util/JVRCTSweeperAreaInfo.h"
#include "features/sweeper/util/JVRCTSweeperChangeModel.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"

// What a content view offers its model; the scale operations and the two
// notices are optional (points then pass unchanged).
class JVRCTSweeperContentViewModelDataSource {
public:
    virtual ~JVRCTSweeperContentViewModelDataSource() = default;

    virtual bool canRendering() const = 0;
    virtual double mapZoomScale() const = 0;
    virtual bool respondsTo_mapPointScaleWithPoint() const { return false; }
    virtual CGPoint mapPointScaleWithPoint(CGPoint p) const { return p; }
    virtual bool respondsTo_mapPointReScaleWithPoint() const { return false; }
    virtual CGPoint mapPointReScaleWithPoint(CGPoint v) const { return v; }
    // Before a zone or wall view is made (`view` null) and once it is set up.
    virtual bool respondsTo_sweeperMapViewWillAddMapRectView_mapType() const { return false; }
    virtual void sweeperMapViewWillAddMapRectView_mapType(UIView* view, std::uint64_t type) { (void)view, (void)type; }
    virtual bool respondsTo_sweeperMapViewDidAddMapRectView_mapType() const { return false; }
    virtual void sweeperMapViewDidAddMapRectView_mapType(UIView* view, std::uint64_t type) { (void)view, (void)type; }
};

class JVRCTSweeperContentViewModel {
public:
    JVRCTSweeperContentViewModel(UIView& view, JVRCTSweeperContentViewModelDataSource* dataSource);

    // True until the map has been drawn once; the content view clears it.
    bool isInitDraw() const { return m_isInitDraw; }
    void setIsInitDraw(bool on) { m_isInitDraw = on; }

    // The panel's drawing settings for the shapes.
    JVRCTSweeperRNAttribute& rnAttribute() { return m_rnAttribute; }
    const JVRCTSweeperRNAttribute& rnAttribute() const { return m_rnAttribute; }
    // The area records of typed maps, as the panel sent them.
    std::vector<JVRCTSweeperAreaInfo>& areaInfoCaches() { return m_areaInfoCaches; }
    const std::vector<JVRCTSweeperAreaInfo>& areaInfoCaches() const { return m_areaInfoCaches; }
    // The panel's lists: 1 pins, 2 cleaning zones, 3 no-go zones, 4 walls.
    JVRCTSweeperChangeModel& appointModel() { return m_appointModel; }
    JVRCTSweeperChangeModel& sweepRegionModel() { return m_sweepRegionModel; }
    JVRCTSweeperChangeModel& virtualAreaModel() { return m_virtualAreaModel; }
    JVRCTSweeperChangeModel& virtualWallModel() { return m_virtualWallModel; }
    // The list of a kind; nullptr for another.
    JVRCTSweeperChangeModel* changeModel(std::uint64_t type);
    const JVRCTSweeperChangeModel* changeModel(std::uint64_t type) const;

    // The content view's records and their views by area id.
    std::map<std::string, JVRCTSweeperAreaInfo>& areaInfoMapping() { return m_areaInfoMapping; }
    const std::map<std::string, JVRCTSweeperAreaInfo>& areaInfoMapping() const { return m_areaInfoMapping; }
    void registerAreaView(const std::string& areaId, const std::shared_ptr<UIView>& view);
    // The view of an id while it is still on the content view.
    std::shared_ptr<UIView> areaViewWithId(const std::string& areaId) const;
    std::vector<std::string> areaIdsWithPrefix(const std::string& prefix) const;
    // Drops the id's record and view entry; an empty id does nothing.
    void removeAreaViewWithId(const std::string& areaId);

    // The shapes on the content view, in subview order.
    std::vector<std::shared_ptr<JVRCTSweeperAppointView>> getSubAppointViews() const;
    std::vector<std::shared_ptr<JVRCTSweeperCropView>> getSubAreaViewsWithType(std::uint64_t type) const;
    std::vector<std::shared_ptr<JVRCTSweeperVWallView>> getSubVWallViews() const;

    // A map state's shapes drawn again: the other kinds reloaded (those
    // that have records or a list), the state's own last, rebuilt for
    // editing (only reloaded on a typed map the panel is not editing);
    // then `complete`. States past 4 draw nothing again.
    void updateSweeperMapState_isEdit_complete(std::uint64_t state, bool isEdit, const std::function<void()>& complete = {});

    // A kind drawn anew: its views that have a record go (the zones of
    // that type only; what the user drew and the panel has not had yet
    // stays), then the records of typed maps or the panel's list come
    // back, not being edited but taking touches. Records the panel added one by one
    // (not in the typed maps' list nor the panel's) come back too, and a
    // record keeps what the user made of it. Nothing is reported while
    // this runs.
    void initAppointViewSettings();
    void initCropViewSettingsWithType(std::uint64_t type);
    void initVirtualWallViewSettings();
    // Drawn anew when maps are typed or the kind's list has come, then
    // (zones and walls) untouchable.
    void reloadAppointView();
    void reloadCropViewWithType(std::uint64_t type);
    void reloadVirtualWallView();
    bool isRebuilding() const { return m_rebuilding > 0; }
    // One shape, or with none every one of the kind, leaves the content
    // view with its id's record.
    void removeCropView_type(JVRCTSweeperCropView* zone, std::uint64_t type);
    void removeVirtualWallView(JVRCTSweeperVWallView* wall);
    void removeAppointView();

    // `editing` (or none) shows its handles; the other zones of the type,
    // or the other walls, hide theirs.
    void setEditingCropView_type(JVRCTSweeperCropView* editing, std::uint64_t type);
    void setEditingVirtualWallView(JVRCTSweeperVWallView* editing);
    // Walls in state 4 and zones of the state's type in states 2 and 3
    // take touches, nothing else; every shape hides its handles until a
    // touch picks it.
    void setSweeperEnabledWithMapState(std::uint64_t state);

    // A zone (type 2 or 3) from its record, made or updated in place: with
    // `customize` its size, centre and turn come from its points through
    // the function (by default the data source's map-to-view one); it
    // takes the panel's fill when it brings none (a kind's default without
    // one), the size read-out, smallest side and turn handle of the
    // settings, and the content view as its delegate. Enabled, it is the
    // zone edited. Null when the map cannot be drawn or the record gives
    // no size or place.
    std::shared_ptr<JVRCTSweeperCropView> addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(
        JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale, bool enabled);
    std::shared_ptr<JVRCTSweeperCropView> addCropViewWithAreaInfo_enabled(JVRCTSweeperAreaInfo& info, bool enabled)
    {
        return addCropViewWithAreaInfo_pointScaleUsingFunction_enabled(info, {}, enabled);
    }
    // A wall from its record, made or updated in place (one already drawn
    // keeps its place); null as for zones.
    std::shared_ptr<JVRCTSweeperVWallView> addVirtualWallViewWithWallInfo_pointScaleUsingFunction(
        JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale);
    std::shared_ptr<JVRCTSweeperVWallView> addVirtualWallViewWithWallInfo(JVRCTSweeperAreaInfo& info)
    {
        return addVirtualWallViewWithWallInfo_pointScaleUsingFunction(info, {});
    }
    // A zone from 4 or more point dictionaries (map units, through the
    // function), or a wall from 2 or more: a record of its own (under
    // `areaId` when one is given, so an edit can be written back to it);
    // null when the map cannot be drawn or the points fall short. An
    // enabled wall is the one edited, another hides its handles.
    std::shared_ptr<JVRCTSweeperCropView> addCropViewWithPoints_pointScaleUsingFunction_type_enabled(const Value& points,
        const JVRCTPointFunction& scale, std::uint64_t type, bool enabled, const std::string& areaId = {});
    std::shared_ptr<JVRCTSweeperCropView> addCropViewWithPoints_type_enabled(const Value& points, std::uint64_t type, bool enabled)
    {
        return addCropViewWithPoints_pointScaleUsingFunction_type_enabled(points, {}, type, enabled);
    }
    std::shared_ptr<JVRCTSweeperVWallView> addVirtualWallViewWithPoints_pointScaleUsingFunction_enabled(const Value& points,
        const JVRCTPointFunction& scale, bool enabled, const std::string& areaId = {});
    std::shared_ptr<JVRCTSweeperVWallView> addVirtualWallViewWithPoints_enabled(const Value& points, bool enabled)
    {
        return addVirtualWallViewWithPoints_pointScaleUsingFunction_enabled(points, {}, enabled);
    }
    // The pin at a point dictionary (map units) or, with none, at
    // `location` (view points); its record is "appoint_0".
    std::shared_ptr<JVRCTSweeperAppointView> addAppointViewWithPoint_location_animated(const Value& point, CGPoint location,
        bool animated);
    std::shared_ptr<JVRCTSweeperAppointView> addAppointViewWithPoint(const Value& point)
    {
        return addAppointViewWithPoint_location_animated(point, {}, false);
    }
    std::shared_ptr<JVRCTSweeperAppointView> addAppointViewWithAppoinInfo(const JVRCTSweeperAreaInfo& info)
    {
        return addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(info, {}, {}, false);
    }
    // The one pin, at the record's first point through the function (the
    // location when it has none), dropped in when animated; it shows the
    // panel's picture or the kit's pin and keeps its size under the zoom.
    std::shared_ptr<JVRCTSweeperAppointView> addAppointViewWithAppoinInfo_pointScaleUsingFunction_location_animated(
        const JVRCTSweeperAreaInfo& info, const JVRCTPointFunction& scale, CGPoint location, bool animated);
    // The settings' read-out, smallest side and turn handle on a zone's record.
    void applyZoneSettings(JVRCTSweeperAreaInfo& info) const;

    // A zone's four corners on screen, through the function (by default
    // the data source's view-to-map one), as point dictionaries; nil when
    // one is not a number.
    Value getPointsWithCropView_pointReScaleUsingFunction(const JVRCTSweeperCropView& zone,
        const JVRCTPointFunction& rescale = {}) const;
    // The shapes of a state (1 to 4) in map units; with typed maps each as
    // {"id", "content": {"text"}, "points"} ({"id", "points"} for the pin).
    Value getMapPointsFromState_pointReScaleUsingFunction(std::uint64_t state, const JVRCTPointFunction& rescale = {}) const;

    // Map to view coordinates and back through the data source (the
    // identity when it has no such operation).
    JVRCTPointFunction scaleFunction() const;
    JVRCTPointFunction reScaleFunction() const;

private:
    std::shared_ptr<JVRCTSweeperEditViewDelegate> viewAsDelegate() const;
    // The records of a kind the panel added one by one, taken before its
    // views go; then drawn again with the kind's records or list.
    std::vector<JVRCTSweeperAreaInfo> addedRecordsOfType(std::uint64_t type) const;
    void drawRecordsOfType(std::uint64_t type, std::vector<JVRCTSweeperAreaInfo> added);
    bool addRecord(JVRCTSweeperAreaInfo& info);
    // Views a rebuild drew (records without an id among them): the next
    // rebuild takes them away, unlike what the user drew.
    void noteRedrawn(const std::shared_ptr<UIView>& view);
    bool isRedrawn(const UIView& view) const;
    double zoom() const;

    UIView& m_view;
    JVRCTSweeperContentViewModelDataSource* m_dataSource;
    bool m_scales { false }, m_reScales { false };
    bool m_isInitDraw { true };
    int m_rebuilding { 0 };
    std::vector<std::weak_ptr<UIView>> m_redrawn;
    JVRCTSweeperRNAttribute m_rnAttribute;
    std::vector<JVRCTSweeperAreaInfo> m_areaInfoCaches;
    JVRCTSweeperChangeModel m_appointModel, m_sweepRegionModel, m_virtualAreaModel, m_virtualWallModel;
    std::map<std::string, JVRCTSweeperAreaInfo> m_areaInfoMapping;
    std::map<std::string, std::weak_ptr<UIView>> m_areaViewMapping;
};
