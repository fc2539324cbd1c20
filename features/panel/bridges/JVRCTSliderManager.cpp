// JVRCTSliderManager: the "JVRCTSlider" component (value, range, step,
// track and thumb images, tints, disabled, onValueChange, onSlidingComplete).
#include "features/panel/bridges/JVRCTSlider.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTSliderManager : public ScriptViewManager {
    JV_CLASS(JVRCTSliderManager, ScriptViewManager)
public:
    JVRCTSliderManager()
    {
        auto slider = [](UIView& v) -> JVRCTSlider& { return static_cast<JVRCTSlider&>(v); };
        exportProperty("value", "double", [slider](UIView& v, const Value& x) { slider(v).setRequestedValue(float(x.doubleValue())); });
        exportProperty("minimumValue", "double",
            [slider](UIView& v, const Value& x) { slider(v).setRequestedMinimum(float(x.doubleValue())); });
        exportProperty("maximumValue", "double",
            [slider](UIView& v, const Value& x) { slider(v).setRequestedMaximum(float(x.doubleValue())); });
        exportProperty("step", "double", [slider](UIView& v, const Value& x) { slider(v).setStep(float(x.doubleValue())); });
        exportProperty("trackImage", "UIImage", [slider](UIView& v, const Value& x) {
            auto image = imageOf(x);
            slider(v).setMaximumTrackImage(image);
            slider(v).setMinimumTrackImage(image);
        });
        exportProperty("minimumTrackImage", "UIImage",
            [slider](UIView& v, const Value& x) { slider(v).setMinimumTrackImage(imageOf(x)); });
        exportProperty("maximumTrackImage", "UIImage",
            [slider](UIView& v, const Value& x) { slider(v).setMaximumTrackImage(imageOf(x)); });
        exportProperty("minimumTrackTintColor", "UIColor",
            [slider](UIView& v, const Value& x) { slider(v).setMinimumTrackTintColor(colorOf(x)); });
        exportProperty("maximumTrackTintColor", "UIColor",
            [slider](UIView& v, const Value& x) { slider(v).setMaximumTrackTintColor(colorOf(x)); });
        exportProperty("thumbImage", "UIImage", [slider](UIView& v, const Value& x) { slider(v).setThumbImage(imageOf(x)); });
        exportProperty("disabled", "BOOL", [slider](UIView& v, const Value& x) { slider(v).setEnabled(!x.boolValue()); });
        exportEvent("onValueChange");
        exportEvent("onSlidingComplete");
    }
    std::shared_ptr<UIView> view() override { return JVRCTSlider::make(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTSliderManager)
