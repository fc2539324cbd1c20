// JVRCTNewTopBarManager: the "JVRCTNewTopBar" component (hidden, isLeftBack,
// leftText, centerText, rightText, rightImage, rightHidden accepted,
// backgroundColor, onChange).
#include "features/panel/bridges/JVRCTNewTopBar.h"
#include "platform/script/ScriptViewManager.h"

// Maps script properties onto the setters of JVRCTNewTopBar. Each setter replaces bar state and
// the button rebuild waits for layout, so several properties set together need not rebuild the
// buttons one by one.
class JVRCTNewTopBarManager : public ScriptViewManager {
    JV_CLASS(JVRCTNewTopBarManager, ScriptViewManager)
public:
    JVRCTNewTopBarManager()
    {
        // The unchecked cast relies on view() below creating nothing but JVRCTNewTopBar.
        auto bar = [](UIView& v) -> JVRCTNewTopBar& { return static_cast<JVRCTNewTopBar&>(v); };
        // A value that is not a string becomes "no text", which empties the item and drops its
        // button; an empty string has the same effect.
        auto text = [](const Value& x) { return x.isString() ? std::optional(x.stringValue()) : std::nullopt; };
        exportProperty("hidden", "BOOL", [bar](UIView& v, const Value& x) { bar(v).setHidden(x.boolValue()); });
        // Order matters against leftText: switching this property rebuilds the left item and
        // discards a custom title.
        exportProperty("isLeftBack", "BOOL", [bar](UIView& v, const Value& x) { bar(v).setIsLeftBack(x.boolValue()); });
        exportProperty("leftText", "NSString", [bar, text](UIView& v, const Value& x) { bar(v).setLeftText(text(x)); });
        exportProperty("centerText", "NSString", [bar, text](UIView& v, const Value& x) { bar(v).setCenterText(text(x)); });
        exportProperty("rightText", "NSString", [bar, text](UIView& v, const Value& x) { bar(v).setRightText(text(x)); });
        exportProperty("rightImage", "UIImage", [bar](UIView& v, const Value& x) { bar(v).setRightImage(imageOf(x)); });
        exportProperty("rightHidden", "BOOL", [](UIView&, const Value&) {});
        exportProperty("backgroundColor", "UIColor", [](UIView& v, const Value& x) { v.setBackgroundColor(colorOf(x)); });
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override { return JVRCTNewTopBar::make(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTNewTopBarManager)
