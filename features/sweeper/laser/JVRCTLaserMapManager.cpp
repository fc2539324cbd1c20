// JVRCTLaserMapManager: the "JVRCTLaserMap" component of robot panels:
// the map bitmap, both paths, the robot (from the cleaned path's last
// point) and the charger, the zoom limits and an initial zoom.
#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "platform/script/ScriptViewManager.h"

// The constructor fills a table of named property handlers, and view() makes a view and ties its
// callbacks to events. The class has no fields of its own: each handler is given the view it acts
// on, so state belongs in the view and not here.
class JVRCTLaserMapManager : public ScriptViewManager {
    JV_CLASS(JVRCTLaserMapManager, ScriptViewManager)
public:
    JVRCTLaserMapManager()
    {
        // The cast is unchecked. It holds because view() below creates a JVRCTLaserMap, so a
        // change of the type made there must be matched here. The lambda captures nothing and is
        // copied into the handlers, which therefore do not depend on this local after the
        // constructor returns.
        auto map = [](UIView& view) -> JVRCTLaserMap& { return static_cast<JVRCTLaserMap&>(view); };
        // Numbers arrive as 32-bit floats, as the panels' other maps take them.
        exportProperty("width", "float", [map](UIView& v, const Value& x) { map(v).setWidthProperty(x.doubleValue()); });
        // Accepted with an empty handler, so a panel may set it without effect; width, by
        // contrast, reaches the view. currentPos below is treated the same way.
        exportProperty("height", "float", [](UIView&, const Value&) { });
        exportProperty("minZoomScale", "float",
            [map](UIView& v, const Value& x) { map(v).setMinimumZoomScale(x.doubleValue()); });
        // A removed maximum keeps the default limit.
        exportProperty("maxZoomScale", "float", [map](UIView& v, const Value& x) {
            // Zero, a negative number and NaN all fail the comparison and give 4.0, while 2.5 is
            // passed on as 2.5. The minimum above has no such fallback and goes to the view as it
            // came.
            map(v).setMaximumZoomScale(x.doubleValue() > 0 ? x.doubleValue() : 4.0);
        });
        exportProperty("mapData", "NSDictionary", [map](UIView& v, const Value& x) { map(v).setMapData(x); });
        exportProperty("pathWidth", "float", [map](UIView& v, const Value& x) { map(v).setPathWidth(x.doubleValue()); });
        exportProperty("pathColor", "NSString", [map](UIView& v, const Value& x) { map(v).setPathColor(x); });
        exportProperty("pathData", "NSString", [map](UIView& v, const Value& x) { map(v).setPathData(x); });
        exportProperty("planPathWidth", "float",
            [map](UIView& v, const Value& x) { map(v).setPlanPathWidth(x.doubleValue()); });
        exportProperty("planPathColor", "NSString", [map](UIView& v, const Value& x) { map(v).setPlanPathColor(x); });
        exportProperty("planPathData", "NSString", [map](UIView& v, const Value& x) { map(v).setPlanPathData(x); });
        exportProperty("currentPos", "NSDictionary", [](UIView&, const Value&) { });
        exportProperty("markerIcon", "NSString", [map](UIView& v, const Value& x) { map(v).setMarkerIcon(x); });
        exportProperty("pilePosition", "NSDictionary", [map](UIView& v, const Value& x) { map(v).setPilePosition(x); });
        exportProperty("pileIcon", "NSString", [map](UIView& v, const Value& x) { map(v).setPileIcon(x); });
        exportProperty("scale", "NSDictionary", [map](UIView& v, const Value& x) { map(v).setScaleProperty(x); });
        exportProperty("edit", "BOOL", [map](UIView& v, const Value& x) { map(v).setEdit(x.boolValue()); });
        // The number picks which of the content view's area lists is replaced: 1 appoint, 2 sweep
        // region, 3 virtual area, 4 virtual wall. The colour properties below use the same
        // numbers, so a list and its colour must keep matching ones; 1 has no colour property.
        // contentView() is used without a null check, so the view must have one before these
        // properties are set.
        exportProperty("appointData", "NSArray", [map](UIView& v, const Value& x) { map(v).contentView()->setAreaList(1, x); });
        exportProperty("sweepRegionData", "NSArray",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaList(2, x); });
        exportProperty("virtualAreaData", "NSArray",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaList(3, x); });
        exportProperty("virtualWallData", "NSArray",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaList(4, x); });
        exportProperty("sweepRegionColor", "NSString",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaColor(2, x); });
        exportProperty("virtualAreaColor", "NSString",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaColor(3, x); });
        exportProperty("virtualWallColor", "NSString",
            [map](UIView& v, const Value& x) { map(v).contentView()->setAreaColor(4, x); });
        exportProperty("factorInfo", "NSDictionary", [map](UIView& v, const Value& x) { map(v).setFactorInfo(x); });
        exportProperty("minAreaWidth", "float", [map](UIView& v, const Value& x) { map(v).setMinAreaWidth(x.doubleValue()); });
        exportProperty("isRotate", "BOOL", [map](UIView& v, const Value& x) { map(v).setRotate(x.boolValue()); });
        exportProperty("appointIcon", "NSString", [map](UIView& v, const Value& x) { map(v).setAppointIcon(x); });
        exportProperty("areaInfoList", "NSString", [map](UIView& v, const Value& x) { map(v).setAreaInfoList(x); });
        exportProperty("hasTypeMap", "BOOL", [map](UIView& v, const Value& x) { map(v).setHasTypeMap(x.boolValue()); });
        // These names must stay equal, letter for letter, to the strings that view() hands to
        // sendEvent.
        exportEvent("onLaserMapPoints");
        exportEvent("onMapId");
        exportEvent("onLongPressInAreaView");
        exportEvent("onTapInAreaView");
    }
    std::shared_ptr<UIView> view() override
    {
        auto map = std::make_shared<JVRCTLaserMap>();
        // The callbacks are stored in the map itself, so a strong pointer captured in them would
        // form a cycle and keep the map alive for good. With the weak one, a callback that runs
        // after the view is gone sends nothing.
        std::weak_ptr<JVRCTLaserMap> weak = map;
        map->onLaserMapPoints = [weak](const Value& body) {
            if (auto view = weak.lock())
                sendEvent(*view, "onLaserMapPoints", body);
        };
        map->onLongPressInAreaView = [weak](const Value& body) {
            if (auto view = weak.lock())
                sendEvent(*view, "onLongPressInAreaView", body);
        };
        map->onTapInAreaView = [weak](const Value& body) {
            if (auto view = weak.lock())
                sendEvent(*view, "onTapInAreaView", body);
        };
        map->onMapId = [weak](const std::string& mapId) {
            // Unlike the other callbacks, which forward a finished body, this one gets a bare
            // string and wraps it. An empty id is sent as null under the mapId key, so the key is
            // present in both cases.
            if (auto view = weak.lock())
                sendEvent(*view, "onMapId", Value::dict({ { "mapId", mapId.empty() ? Value::null() : Value(mapId) } }));
        };
        return map;
    }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTLaserMapManager)
