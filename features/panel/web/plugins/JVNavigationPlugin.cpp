#include "features/panel/web/plugins/JVNavigationPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/foundation/Dispatch.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVNavigationPlugin, "nav");

namespace {

Value navInvalid(const std::string& name) { return Value(JVHybridError::hybridErrorInvalidParam(name).responseStr()); }

bool nonEmptyText(const Value& value) { return value.isString() && !value.stringValue().empty(); }

} // namespace

JVNavigationPlugin::JVNavigationPlugin()
{
    for (bool hidden : { true, false })
        sync(hidden ? "hideTopBar" : "showTopBar", [this, hidden](const Value&) {
            if (auto container = vc()) {
                setJv_topBarHidden(*container, hidden);
                // The page follows the bar: below the status bar alone, or below both.
                double top = hidden ? JV_StatusBarHeight() : JV_NaviBarHeight();
                if (auto web = container->webView())
                    web->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
            }
            return Value(std::string());
        });
    async("title", [this](const Value& argument, JVHybridCompletion done) {
        if (!nonEmptyText(argument["title"])) {
            done(navInvalid("title"), true);
            return;
        }
        if (auto container = vc())
            container->setTitle(argument["title"].stringValue());
        done(Value(std::string()), true);
    });
    async("topBarBgColor", [this](const Value& argument, JVHybridCompletion done) {
        if (!nonEmptyText(argument["color"])) {
            done(navInvalid("color"), true);
            return;
        }
        if (auto container = vc())
            setJv_topBarBackgroundColor(*container, jv_colorWithHexString(argument["color"]));
        done(Value(std::string()), true);
    });
    for (const char* name : { "backButtonTap", "cancelButtonTap" })
        sync(name, [this](const Value&) {
            if (auto container = vc())
                container->jv_naviBackItemAction(nullptr);
            return Value(std::string());
        });
    sync("setRightUrlButton", [this](const Value& argument) {
        auto container = vc();
        if (!container)
            return Value(std::string());
        if (!nonEmptyText(argument["title"]) || !nonEmptyText(argument["url"])) {
            m_rightButtonUrl.reset();
            setJv_topBarRightItem(*container, JVNavigationBarItem::eraserItem());
            return Value(std::string());
        }
        m_rightButtonUrl = argument["url"].stringValue();
        auto item = JVNavigationBarItem::itemWithTitle(argument["title"].stringValue());
        item->setTargetAction(std::static_pointer_cast<JVNavigationPlugin>(shared_from_this()),
            &JVNavigationPlugin::clickRightUrlButton);
        setJv_topBarRightItem(*container, item);
        return Value(std::string());
    });
    sync("backToPage", [this](const Value& argument) {
        auto container = vc();
        auto web = container ? container->webView() : nullptr;
        // The page gets its answer before it is left; moving first lost the
        // answer with the page.
        if (web && argument["page"].isNumber())
            DispatchQueue::main()->async([weak = std::weak_ptr<WKWebView>(web), offset = static_cast<int>(argument["page"].intValue())] {
                if (auto view = weak.lock())
                    view->goToBackForwardOffset(offset);
            });
        return Value(std::string());
    });
    sync("gotoRouter", [](const Value& argument) {
        if (nonEmptyText(argument["router"]))
            JVHybridContainerVC::environment().openRoute(argument["router"].stringValue(), JVRouteOrigin::App);
        return Value(std::string());
    });
}

void JVNavigationPlugin::clickRightUrlButton(JVNavigationBarItem&)
{
    auto container = vc();
    if (!container || !m_rightButtonUrl)
        return;
    // The container's own rules decide what the address gets.
    container->setUrl(*m_rightButtonUrl);
    container->loadURL();
}
