// JVRCTPickerManager: the "JVRCTPicker" component (items, selectedIndex,
// color, textAlign, the four font properties, onChange).
#include "features/panel/bridges/JVRCTPicker.h"
#include "platform/script/ScriptViewManager.h"

// Translates script values into calls on JVRCTPicker, which does its own range checks and
// fallbacks. The setters reload or reselect at once, so the properties can arrive in different
// orders.
class JVRCTPickerManager : public ScriptViewManager {
    JV_CLASS(JVRCTPickerManager, ScriptViewManager)
public:
    JVRCTPickerManager()
    {
        // The unchecked cast holds because view() below creates a JVRCTPicker.
        auto picker = [](UIView& v) -> JVRCTPicker& { return static_cast<JVRCTPicker&>(v); };
        exportProperty("items", "NSArray", [picker](UIView& v, const Value& x) { picker(v).setItems(x); });
        exportProperty("selectedIndex", "NSInteger", [picker](UIView& v, const Value& x) { picker(v).setSelectedIndex(x.intValue()); });
        // When colorOf() yields no colour, setColor() puts black back.
        exportProperty("color", "UIColor", [picker](UIView& v, const Value& x) { picker(v).setColor(colorOf(x)); });
        exportProperty("textAlign", "NSInteger", [picker](UIView& v, const Value& x) {
            auto n = x.intValue();
            // 0 is left and 2 is right; 1 and all other numbers are centred.
            picker(v).setTextAlign(n == 0 ? NSTextAlignment::Left : n == 2 ? NSTextAlignment::Right : NSTextAlignment::Center);
        });
        // Passed on unconverted, because setFontSize() tells nil, strings and numbers apart.
        exportProperty("fontSize", "id", [picker](UIView& v, const Value& x) { picker(v).setFontSize(x); });
        // Unrecognised weights and styles, the empty string included, switch the attribute off,
        // and an empty family selects the system font.
        exportProperty("fontWeight", "NSString", [picker](UIView& v, const Value& x) { picker(v).setFontWeight(x.stringValue()); });
        exportProperty("fontStyle", "NSString", [picker](UIView& v, const Value& x) { picker(v).setFontStyle(x.stringValue()); });
        exportProperty("fontFamily", "NSString", [picker](UIView& v, const Value& x) { picker(v).setFontFamily(x.stringValue()); });
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override { return JVRCTPicker::make(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTPickerManager)
