// JVRCTHueCircleViewManager: the "JVRCTHueCircleView" component: the hue
// ring whose `hue` property places the thumb (no event) and whose
// `onChange` hears {R, G, B, hue} when the user finishes a pick.
#include "features/panel/bridges/JVHueCircleView.h"
#include "platform/script/ScriptViewManager.h"

namespace {

// The script's view: its own delegate, sending the pick to the script.
class JVRCTHueCircleView : public JVHueCircleView, public JVHueCircleViewDelegate {
    JV_CLASS(JVRCTHueCircleView, JVHueCircleView)
public:
    void circleView_colorDidChange_hud(JVHueCircleView& view, std::array<int, 3> rgb, double hue) override
    {
        ScriptViewManager::sendEvent(view, "onChange",
            Value::dict({ { "R", double(rgb[0]) }, { "G", double(rgb[1]) }, { "B", double(rgb[2]) }, { "hue", hue } }));
    }
};

} // namespace

class JVRCTHueCircleViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTHueCircleViewManager, ScriptViewManager)
public:
    JVRCTHueCircleViewManager()
    {
        exportProperty("hue", "float", [](UIView& view, const Value& v) {
            static_cast<JVHueCircleView&>(view).positionHueCircle(v.doubleValue());
        });
        exportEvent("onChange");
    }
    std::shared_ptr<UIView> view() override
    {
        auto view = UIView::make<JVRCTHueCircleView>();
        view->setUp();
        view->setDelegate(view);
        return view;
    }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTHueCircleViewManager)
