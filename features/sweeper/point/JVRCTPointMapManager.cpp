// JVRCTPointMapManager: the "JVRCTPointMap" component of robot panels: a
// map of cells with its outline, gap fill, robot and charger.
#include "features/sweeper/point/JVRCTPointMap.h"
#include "platform/script/ScriptViewManager.h"

// Binds property names to setters of the map. The methods behind them do the checking, so a null
// or empty value is passed on as it comes.
class JVRCTPointMapManager : public ScriptViewManager {
    JV_CLASS(JVRCTPointMapManager, ScriptViewManager)
public:
    JVRCTPointMapManager()
    {
        // Numbers arrive as 32-bit floats (the gap-fill limit as an integer).
        using Setter = void (*)(JVRCTPointMap&, const Value&);
        // Setter is a plain function pointer, so the lambdas below must capture nothing. The
        // pointer is copied into the exported closure and outlives this constructor.
        auto prop = [this](const char* name, const char* type, Setter setter) {
            // The unchecked cast holds because view() creates nothing but JVRCTPointMap; returning
            // another class there would break every property.
            exportProperty(name, type, [setter](UIView& v, const Value& x) { setter(static_cast<JVRCTPointMap&>(v), x); });
        };
        // Width and height are only stored by the map; its next layout with a new size hands them
        // to the content view.
        prop("width", "float", [](JVRCTPointMap& m, const Value& x) { m.setWidthProperty(x.doubleValue()); });
        prop("height", "float", [](JVRCTPointMap& m, const Value& x) { m.setHeightProperty(x.doubleValue()); });
        // Radius and space take effect at once, as each schedules a render when the content is
        // ready.
        prop("radius", "float", [](JVRCTPointMap& m, const Value& x) { m.setRadius(x.doubleValue()); });
        prop("space", "float", [](JVRCTPointMap& m, const Value& x) { m.setSpace(x.doubleValue()); });
        prop("maxZoomScale", "float", [](JVRCTPointMap& m, const Value& x) { m.setMaxZoomScaleProperty(x.doubleValue()); });
        // Only true resets the map; false does nothing, so the property can be turned off again
        // without losing cells.
        prop("clearData", "BOOL", [](JVRCTPointMap& m, const Value& x) { m.setClearData(x.boolValue()); });
        prop("pointType", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setPointType(x); });
        prop("scale", "NSDictionary", [](JVRCTPointMap& m, const Value& x) { m.setScaleProperty(x); });
        prop("data", "NSArray", [](JVRCTPointMap& m, const Value& x) { m.setData(x); });
        prop("currentPos", "NSDictionary", [](JVRCTPointMap& m, const Value& x) { m.setCurrentPos(x); });
        prop("markerIcon", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setMarkerIcon(x); });
        prop("pilePosition", "NSDictionary", [](JVRCTPointMap& m, const Value& x) { m.setPilePosition(x); });
        prop("pileIcon", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setPileIcon(x); });
        prop("barrierColor", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setBarrierColor(x); });
        prop("strokeWidth", "float", [](JVRCTPointMap& m, const Value& x) { m.setStrokeWidth(x.doubleValue()); });
        prop("strokeColor", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setStrokeColor(x); });
        // Read as an integer, since a 32-bit float holds whole numbers exactly only up to
        // 16777216.
        prop("limitPointNum", "int64_t", [](JVRCTPointMap& m, const Value& x) { m.setLimitPointNum(x.intValue()); });
        prop("pointColor", "NSString", [](JVRCTPointMap& m, const Value& x) { m.setPointColor(x); });
        prop("isExit", "BOOL", [](JVRCTPointMap& m, const Value& x) { m.setIsExit(x.boolValue()); });
    }
    // Each call makes a new map with its own cells and render queue, so several maps can be shown
    // without sharing state.
    std::shared_ptr<UIView> view() override { return std::make_shared<JVRCTPointMap>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTPointMapManager)
