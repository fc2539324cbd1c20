// JVRCTVisionMapManager: the "JVRCTVisionMap" component of robot panels:
// the cells a camera-guided robot has seen, its path, the robot, its start
// point and its charger.
#include "features/sweeper/vision/JVRCTVisionMap.h"
#include "platform/script/ScriptViewManager.h"

// Maps each property name a panel may set to a call on the map view. It keeps no state of its own;
// values go straight to the view that is passed in.
class JVRCTVisionMapManager : public ScriptViewManager {
    JV_CLASS(JVRCTVisionMapManager, ScriptViewManager)
public:
    JVRCTVisionMapManager()
    {
        using Setter = void (*)(JVRCTVisionMap&, const Value&);
        // Wraps a typed setter in the general form that exportProperty takes. The static_cast is
        // unchecked and holds because view() below makes only JVRCTVisionMap objects. The inner
        // lambda copies the setter pointer, since it outlives this constructor. Setter is a plain
        // function pointer, so the lambdas passed in below must not capture anything.
        auto prop = [this](const char* name, const char* type, Setter setter) {
            exportProperty(name, type, [setter](UIView& v, const Value& x) { setter(static_cast<JVRCTVisionMap&>(v), x); });
        };
        // Numbers are narrowed to float before they reach the view, so 0.1 arrives as about
        // 0.100000001. Code that compares such a value with a double must allow for that.
        prop("width", "float", [](JVRCTVisionMap& m, const Value& x) { m.setWidthProperty(float(x.doubleValue())); });
        prop("height", "float", [](JVRCTVisionMap& m, const Value& x) { m.setHeightProperty(float(x.doubleValue())); });
        prop("radius", "float", [](JVRCTVisionMap& m, const Value& x) { m.setRadius(float(x.doubleValue())); });
        prop("maxZoomScale", "float", [](JVRCTVisionMap& m, const Value& x) { m.setMaxZoomScaleProperty(float(x.doubleValue())); });
        // Dictionaries and arrays are passed on as they came, with no check of their form at this
        // point.
        prop("scale", "NSDictionary", [](JVRCTVisionMap& m, const Value& x) { m.setScaleProperty(x); });
        prop("localData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setLocalData(x); });
        prop("historyData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setHistoryData(x); });
        prop("globalData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setGlobalData(x); });
        prop("pathData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setPathData(x); });
        prop("historyWidth", "float", [](JVRCTVisionMap& m, const Value& x) { m.setHistoryWidth(float(x.doubleValue())); });
        prop("globalWidth", "float", [](JVRCTVisionMap& m, const Value& x) { m.setGlobalWidth(float(x.doubleValue())); });
        prop("pathWidth", "float", [](JVRCTVisionMap& m, const Value& x) { m.setPathWidth(float(x.doubleValue())); });
        // The robot stands on the path's last cell.
        prop("currentPos", "NSDictionary", [](JVRCTVisionMap&, const Value&) { });
        prop("initialPos", "NSDictionary", [](JVRCTVisionMap& m, const Value& x) { m.setInitialPos(x); });
        prop("pilePosition", "NSDictionary", [](JVRCTVisionMap& m, const Value& x) { m.setPilePosition(x); });
        prop("markerIcon", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setMarkerIcon(x); });
        prop("initialIcon", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setInitialIcon(x); });
        prop("pileIcon", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setPileIcon(x); });
        // Goes directly to the content view, so the map must already have one when its properties
        // are set.
        prop("appointIcon", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.contentView()->setAppointIcon(x); });
        // The numbers 1 to 4 are the area types the content view uses: spots, cleaning zones,
        // no-go zones and walls. A list and its colour must carry the same number. Spots have an
        // icon instead of a colour, so no colour is exported for type 1.
        prop("appointData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setAreaList(1, x); });
        prop("sweepRegionData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setAreaList(2, x); });
        prop("virtualAreaData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setAreaList(3, x); });
        prop("virtualWallData", "NSArray", [](JVRCTVisionMap& m, const Value& x) { m.setAreaList(4, x); });
        prop("sweepRegionColor", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setAreaColor(2, x); });
        prop("virtualAreaColor", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setAreaColor(3, x); });
        prop("virtualWallColor", "NSString", [](JVRCTVisionMap& m, const Value& x) { m.setAreaColor(4, x); });
        prop("edit", "BOOL", [](JVRCTVisionMap& m, const Value& x) { m.setEdit(x.boolValue()); });
    }
    // Makes a new map on each call. Returning another view type here would break the cast in every
    // setter above.
    std::shared_ptr<UIView> view() override { return std::make_shared<JVRCTVisionMap>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTVisionMapManager)
