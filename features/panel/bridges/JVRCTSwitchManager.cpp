// JVRCTSwitchManager: the "JVRCTSwitch" component (value, tints, disabled,
// onChange).
#include "features/panel/bridges/JVRCTSwitch.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTSwitchManager : public ScriptViewManager {
    JV_CLASS(JVRCTSwitchManager, ScriptViewManager)
public:
    JVRCTSwitchManager()
    {
        auto toggle = [](UIView& v) -> JVRCTSwitch& { return static_cast<JVRCTSwitch&>(v); };
        exportProperty("value", "BOOL", [toggle](UIView& v, const Value& x) { toggle(v).setValueFromScript(x.boolValue()); });
        exportProperty("onTintColor", "UIColor", [toggle](UIView& v, const Value& x) { toggle(v).setOnTintColor(colorOf(x)); });
        exportProperty("tintColor", "UIColor", [toggle](UIView& v, const Value& x) { toggle(v).setTintColor(colorOf(x)); });
        exportProperty("thumbTintColor", "UIColor",
            [toggle](UIView& v, const Value& x) { toggle(v).setThumbTintColor(colorOf(x)); });
        exportProperty("disabled", "BOOL", [toggle](UIView& v, const Value& x) { toggle(v).setEnabled(!x.boolValue()); });
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override { return JVRCTSwitch::make(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTSwitchManager)
