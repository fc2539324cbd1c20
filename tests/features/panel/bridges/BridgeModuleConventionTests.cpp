// The export convention every panel bridge module follows.
#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"

namespace {

// Declares two names and implements one; declares one event.
class JVRCTConventionProbeManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTConventionProbeManager, JVRCTBridgeModule)
public:
    // The name missing is declared here without an implement() call, so script can call it and
    // gets the error path.
    JVRCTConventionProbeManager()
        : JVRCTBridgeModule({ "done", "missing" })
    {
        implement("done", [this](const ScriptCall& call) {
            sendEventBothRoads("probed", call[0]);
            // The callback is optional: done(7) in the second test passes none, and the test must
            // still get its event.
            if (auto ok = call.callback(1))
                ok({ Value("ok") });
        });
    }
    std::vector<std::string> supportedEvents() const override { return { "probed" }; }
};

} // namespace

JV_REGISTER_SCRIPT_MODULE(JVRCTConventionProbeManager)

using Convention = BridgeModuleFixture;

TEST_F(Convention, MethodsForwardToTheirImplementationAndAnswerOnce)
{
    open("lamp1");
    // The first call of missing has callbacks and gets error 1501 through the second of them. The
    // other call has none, so the log line is its only trace.
    run("listen('JVRCTConventionProbeManager', ['probed']); listenApp(['probed']);"
        "var P = NativeModules.JVRCTConventionProbeManager;"
        "P.done({n: 1}, rec('ok'), rec('err'));"
        "P.missing(1, rec('ok'), rec('err'));"
        "P.missing(2);");
    // One send arrives twice, first on the app channel and then on the module's own, and both come
    // before the answer to the call.
    EXPECT_EQ(takeLog(), row({ row({ "app:probed", Value::dict({ { "n", 1 } }) }),
                             row({ "JVRCTConventionProbeManager:probed", Value::dict({ { "n", 1 } }) }),
                             row({ "ok", "ok" }), row({ "err", err(1501, "not implemented") }) }));
    EXPECT_TRUE(logged("method missing of JVRCTConventionProbeManager is not implemented"));
    auto probe = module<JVRCTConventionProbeManager>();
    ASSERT_TRUE(probe);
    // The name is not in supportedEvents(), so the send returns false.
    EXPECT_FALSE(probe->sendEvent_("undeclared", Value::dict())) << "an undeclared event is refused";
}

TEST_F(Convention, EventsOfAPanelWithoutContextGoOnlyThroughTheModule)
{
    open("lamp1");
    // Dropping the context after the panel is open closes the app channel for it, while the
    // module's own emitter still delivers.
    panel().bridge->setJv_panelContext(nullptr);
    run("listen('JVRCTConventionProbeManager', ['probed']); listenApp(['probed']);"
        "NativeModules.JVRCTConventionProbeManager.done(7);");
    EXPECT_EQ(takeLog(), row({ row({ "JVRCTConventionProbeManager:probed", 7 }) }));
}
