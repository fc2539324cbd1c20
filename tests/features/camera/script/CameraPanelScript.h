#pragma once
// A camera panel's script on a bridge of its own, for tests: a panel script
// that records every event of the listened modules (app channel and module
// channel) as [channel, body] in `log`, its root view and panel context
// for one device, and the calls to run code in it and read its values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "features/panel/script/JVRCTBridge.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"

class CameraPanelScript {
public:
    // The panel listens to `event` of `module` on both channels (none for
    // an empty event); `extra` is more of the panel's script.
    void open(const std::filesystem::path& folder, const std::string& devId, const std::string& module,
        const std::string& event, const std::string& extra = {})
    {
        std::string path = (folder / "panel.js").string();
        std::ofstream(path) << "var log = [];\nfunction rec(tag) { return function (body) { log.push([tag, body]); }; }\n"
            << (event.empty() ? std::string()
                              : "new NativeEventEmitter(NativeModules." + module + ").addListener('" + event + "', rec('module'));\n"
                    + "DeviceEventEmitter.addListener('" + event + "', rec('app'));\n")
            << extra
            << "AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });\n";
        bridge = JVRCTBridge::make(path);
        bridge->waitForIdle();
        root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
        bridge->setRootView(root);
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(devId);
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        settle();
    }
    void close()
    {
        root.reset();
        if (bridge)
            bridge->invalidate();
        bridge.reset();
        NSRunLoop::runUntilIdle();
    }
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            bridge->waitForIdle();
            if (NSRunLoop::runUntilIdle() == 0 && round > 1)
                return;
        }
    }
    void run(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        settle();
    }
    Value probe(const std::string& expression)
    {
        std::string out;
        settle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        settle();
        auto value = Value::fromJSON(out);
        return value ? *value : Value();
    }
    // Waits (bounded) until `expression` is true in the script; its last
    // value. Each look runs the script queue once, not until the main
    // queue is idle, which it never is while a picture plays.
    Value until(const std::string& expression, double seconds = 30)
    {
        Value value;
        NSRunLoop::runUntil([&] {
            value = look(expression);
            return value.boolValue();
        }, seconds);
        return value;
    }
    // The expression's value now, after the script's queue ran once.
    Value look(const std::string& expression)
    {
        auto out = std::make_shared<std::string>();
        bridge->performWithEngine([out, expression](ScriptEngine& e) {
            e.evaluate("JSON.stringify(" + expression + ")", "probe.js", out.get());
        });
        bridge->waitForIdle();
        return Value::fromJSON(*out).value_or(Value());
    }
    // Runs code without waiting for an idle main queue.
    void post(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
    }

    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
};
