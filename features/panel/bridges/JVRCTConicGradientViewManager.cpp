// JVRCTConicGradientViewManager: the "JVRCTConicGradientView" component:
// `fromDegree` in degrees, `colors` (a colour the runtime cannot read draws
// clear), `stops` and `innerRadius`.
#include <numbers>

#include "features/panel/bridges/JVRCTConicGradientView.h"
#include "platform/script/ScriptViewManager.h"

// The setters cast the view without a check, which holds because view() creates exactly that type.
// Each one replaces a whole value on the view, which then asks for its own redraw.
class JVRCTConicGradientViewManager : public ScriptViewManager {
    JV_CLASS(JVRCTConicGradientViewManager, ScriptViewManager)
public:
    JVRCTConicGradientViewManager()
    {
        exportProperty("fromDegree", "float", [](UIView& view, const Value& v) {
            // Multiplies by pi / 180: 90 degrees become about 1.5708 radians.
            static_cast<JVRCTConicGradientView&>(view).setFromDegree(v.doubleValue() * 0.017453292519943295);
        });
        exportProperty("colors", "NSArray", [](UIView& view, const Value& v) {
            std::vector<UIColorPtr> colours;
            for (const auto& c : v.arrayValue()) {
                auto colour = colorOf(c);
                // An unreadable colour keeps its place in the list, so the stops after it still
                // belong to the right colours.
                colours.push_back(colour ? colour : UIColor::clearColor());
            }
            static_cast<JVRCTConicGradientView&>(view).setColors(std::move(colours));
        });
        exportProperty("stops", "NSArray", [](UIView& view, const Value& v) {
            std::vector<double> stops;
            for (const auto& s : v.arrayValue())
                stops.push_back(s.doubleValue());
            // Stops and colours arrive as separate properties, so their counts may differ for a
            // while; the gradient is then spread evenly until they match.
            static_cast<JVRCTConicGradientView&>(view).setStops(std::move(stops));
        });
        exportProperty("innerRadius", "float", [](UIView& view, const Value& v) {
            static_cast<JVRCTConicGradientView&>(view).setInnerRadius(v.doubleValue());
        });
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTConicGradientView>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTConicGradientViewManager)
