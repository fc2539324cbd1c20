#pragma once
// A panel bridge running the recorder script (log, rec(tag), M for the main
// native module, brief()), bound to a panel context of one device or group,
// with a root view so app events reach the scripts. The device kit is the
// one the test installed (a fake, or the real kit over the local cloud).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"

struct PanelRecorderBridge {
    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;

    // The bridge's base bundle is written into `folder`.
    static PanelRecorderBridge open(const std::filesystem::path& folder, const std::string& devId,
        const std::string& group = {}, bool mesh = false)
    {
        std::string path = (folder / "base.js").string();
        std::ofstream(path) << R"JS(
            var log = [];
            function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
            var M = NativeModules.JVRCTPanelManager;
            function brief() {
              return log.map(function (e) {
                return e.length > 1 && e[1] && typeof e[1] === 'object' && e[1].code !== undefined ? [e[0], e[1].code] : e;
              });
            }
            AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });
        )JS";
        PanelRecorderBridge panel;
        panel.bridge = JVRCTBridge::make(path);
        panel.bridge->waitForIdle();
        panel.root = ScriptRootView::make(panel.bridge, "JVRCTApp", Value::dict());
        panel.bridge->setRootView(panel.root);
        panel.context = std::make_shared<JVRCTPanelContext>();
        panel.context->setDevId(devId);
        panel.context->setGwId(devId);
        panel.context->setGroupId(group);
        panel.context->setIsGroup(!group.empty());
        panel.context->setIsMeshDevice(mesh);
        panel.context->setUiId("ui-lamp");
        panel.context->setRootView(panel.root);
        panel.bridge->setJv_panelContext(panel.context);
        JVRCTPanelContext::setCurrentPanelContext(panel.context);
        panel.bridge->waitForIdle();
        return panel;
    }

    void run(const std::string& code) const
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        bridge->waitForIdle();
    }

    Value probe(const std::string& expression) const
    {
        std::string out;
        bridge->waitForIdle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        bridge->waitForIdle();
        auto v = Value::fromJSON(out);
        return v ? *v : Value();
    }

    void close()
    {
        root.reset();
        if (bridge)
            bridge->invalidate();
        bridge.reset();
        context.reset();
    }
};
