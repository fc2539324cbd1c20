#include "features/panel/web/plugins/JVHybridPagePlugin.h"

#include <algorithm>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "platform/uikit/controllers/UINavigationController.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridPagePlugin);

JVHybridPagePlugin::JVHybridPagePlugin()
{
    sync("openUrl", [this](const Value& url) {
        if (!url.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "param url is not a string.");
        if (auto container = hybridContainerVC()) {
            container->setUrl(url.stringValue());
            container->loadURL();
        }
        return JVP_RetVoid();
    });
    sync("setFlag", [this](const Value& flag) {
        if (auto container = hybridContainerVC())
            container->setPlugin_flag(flag);
        return JVP_RetData(Value(true));
    });
    sync("close", [this](const Value&) {
        if (auto container = hybridContainerVC())
            container->closeAction();
        return JVP_RetVoid();
    });
    sync("batchClose", [this](const Value& argument) {
        auto container = hybridContainerVC();
        auto nav = container ? container->navigationController() : nullptr;
        const Value& flags = argument["flags"];
        if (!nav || !flags.isArray() || flags.arrayValue().empty())
            return JVP_RetVoid();
        auto stack = nav->viewControllers();
        auto kept = stack;
        std::erase_if(kept, [&](const std::shared_ptr<UIViewController>& screen) {
            auto page = std::dynamic_pointer_cast<JVHybridContainerVC>(screen);
            return page && std::ranges::any_of(flags.arrayValue(), [&](const Value& f) { return f == page->plugin_flag(); });
        });
        if (kept.size() != stack.size())
            nav->setViewControllers(kept, true);
        return JVP_RetVoid();
    });
    sync("reload", [this](const Value&) {
        std::weak_ptr<JVHybridContainerVC> weak = hybridContainerVC();
        JVHybridUtil::getUserTokenFromRemote([weak](std::optional<std::string> token, std::optional<NSError> error) {
            auto container = weak.lock();
            if (!container || error)
                return;
            container->refreshToken(token);
            container->loadURL();
        });
        return JVP_RetVoid();
    });
}
