// JVRCTTopBarManager: the "JVRCTTopBar" component: texts, images, tints and
// hiding of the hosting panel's bar items, the bar's background and the
// bar itself. The font sizes are accepted and not applied.
#include "features/panel/bridges/JVRCTTopBar.h"
#include "platform/script/ScriptViewManager.h"

class JVRCTTopBarManager : public ScriptViewManager {
    JV_CLASS(JVRCTTopBarManager, ScriptViewManager)
public:
    JVRCTTopBarManager()
    {
        using Place = JVRCTTopBar::Place;
        auto bar = [](UIView& v) -> JVRCTTopBar& { return static_cast<JVRCTTopBar&>(v); };
        exportProperty("hidden", "BOOL", [bar](UIView& v, const Value& x) { bar(v).setBarHidden(x.boolValue()); });
        for (auto [prefix, place] : { std::pair { "left", Place::Left }, std::pair { "center", Place::Center },
                 std::pair { "right", Place::Right } }) {
            std::string p = prefix;
            exportProperty(p + "Text", "NSString", [bar, place](UIView& v, const Value& x) {
                bar(v).setText(place, x.isString() ? std::optional(x.stringValue()) : std::nullopt);
            });
            exportProperty(p + "TextColor", "NSString",
                [bar, place](UIView& v, const Value& x) { bar(v).setTextColor(place, x.stringValue()); });
            exportProperty(p + "FontSize", "double", [](UIView&, const Value&) {});
            exportProperty(p + "Image", "UIImage", [bar, place](UIView& v, const Value& x) { bar(v).setImage(place, imageOf(x)); });
            exportProperty(p + "Hidden", "BOOL", [bar, place](UIView& v, const Value& x) { bar(v).setItemHidden(place, x.boolValue()); });
        }
        exportProperty("backgroundColor", "UIColor", [bar](UIView& v, const Value& x) { bar(v).setBarBackgroundColor(colorOf(x)); });
    }
    std::shared_ptr<UIView> view() override { return UIView::make<JVRCTTopBar>(); }
};

JV_REGISTER_SCRIPT_VIEW_MANAGER(JVRCTTopBarManager)
