/*
 * Launches the framework with two modules that the bundle pairs, MKMixHost and MKMixPartner, and
 * checks that the pair acts as one module. The classes come first: both modules declare services,
 * routes, notifies and launch tasks, and some of these overlap so that a test can see whose
 * declaration wins. Most methods return or record a text that names their class, so a result shows
 * which object answered. The fixture starts the framework and then fetches both module objects;
 * the last test drives the bridge without a launch.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVLaunchTaskProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "modulekit/JVModuleRegisterProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

using moduletest::indexOf;
using moduletest::record;
using Strings = std::vector<std::string>;

// The stringized class name becomes kProtocolName, which is the key the tests use to look the
// service up in the registry. The macro ends without a semicolon, so each use supplies it.
#define MK_MIX_PROTOCOL(Name)                                    \
    class Name {                                                 \
    public:                                                      \
        static constexpr const char* kProtocolName = #Name;      \
        virtual ~Name() = default;                               \
    }

MK_MIX_PROTOCOL(MKMixSharedProto);
MK_MIX_PROTOCOL(MKMixHostOnlyProto);
MK_MIX_PROTOCOL(MKMixPartnerOnlyProto);

// What only the partner can do, as a typed protocol.
class MKMixPartnerFeature {
public:
    virtual ~MKMixPartnerFeature() = default;
    // MKMixHost does not inherit this class, so a cast of the host object alone can never give it.
    // When mixTargetAs returns one for the host, it must have come from the partner.
    virtual std::string feature() = 0;
};

// Registers no selectors of its own, so an "implExtra" sent to this object can only be answered
// through its pair, MKMixPartnerImpl.
class MKMixHostImpl : public NSObject, public MKMixSharedProto {
    JV_CLASS(MKMixHostImpl, NSObject)
};
JV_REGISTER_CLASS(MKMixHostImpl);

class MKMixPartnerImpl : public NSObject, public MKMixSharedProto {
    JV_CLASS(MKMixPartnerImpl, NSObject)
public:
    std::string implExtra() { return "partner-impl-extra"; }
};
JV_REGISTER_CLASS(MKMixPartnerImpl);
// Calls by name go through the selector table, so a method without such a line cannot be found by
// its string, even though it is public.
JV_REGISTER_SELECTOR(MKMixPartnerImpl, "implExtra", &MKMixPartnerImpl::implExtra);

// Defines a launch task whose start() records its own class name, so the order of the records is
// the order in which the tasks ran. runMode is static and registered as a class method, which lets
// it be asked by class name without an instance.
#define MK_MIX_TASK(Cls)                                                   \
    class Cls : public NSObject, public JVLaunchTaskProtocol {             \
        JV_CLASS(Cls, NSObject)                                            \
    public:                                                                \
        static unsigned long runMode() { return 666; }                     \
        void start() override { record(#Cls); }                            \
    };                                                                     \
    JV_REGISTER_CLASS(Cls);                                                \
    JV_REGISTER_CLASS_METHOD(Cls, "runMode", &Cls::runMode)

MK_MIX_TASK(MKMixHostTask);
MK_MIX_TASK(MKMixPartnerTask);

// Target of the host's own forwarding. It answers "special" with a different text than
// MKMixPartner does, and that is how a test tells the two forwarding paths apart.
class MKMixSpecial : public NSObject {
    JV_CLASS(MKMixSpecial, NSObject)
public:
    std::string special() { return "special-from-own-forwarding"; }
};
JV_REGISTER_CLASS(MKMixSpecial);
JV_REGISTER_SELECTOR(MKMixSpecial, "special", &MKMixSpecial::special);

class MKMixHost : public NSObject, public JVModuleRegisterProtocol, public MKMixHostOnlyProto, public JVMessageForwarding {
    JV_CLASS(MKMixHost, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override
    {
        // The shared protocol is also declared by the partner, with another implementation class.
        // The second entry names the module class itself as the implementation, so the module
        // object doubles as the service.
        return std::vector { JVModuleServiceInfo::of<MKMixSharedProto, MKMixHostImpl>(),
            JVModuleServiceInfo::of<MKMixHostOnlyProto, MKMixHost>() };
    }
    std::optional<std::vector<std::string>> registModuleRoutes() override { return Strings { "host" }; }
    std::optional<std::vector<std::string>> registRespondsNotifies() override { return Strings { "both", "onlyHost" }; }
    std::optional<std::vector<std::string>> registLaunchTasks() override { return Strings { "MKMixHostTask" }; }
    std::shared_ptr<NSObject> forwardingTargetForSelector(std::string_view selector) override
    {
        // Returning null for other selectors means this object has no target for them, and the
        // search goes on to the partner. If it returned m_special for everything,
        // "partnerGreeting" would be sent to a class that does not have it.
        return selector == "special" ? m_special : nullptr;
    }
    void both() { record("host.both"); }
    void onlyHost() { record("host.onlyHost"); }
    std::string hostOnly() { return "host"; }
    static std::string hostClassMethod() { return "host-class"; }

    // Created with the host and owned by it, so the forwarding target lives at least as long as
    // the module.
    std::shared_ptr<NSObject> m_special { std::make_shared<MKMixSpecial>() };
};
JV_REGISTER_CLASS(MKMixHost);
JV_REGISTER_SELECTOR(MKMixHost, "both", &MKMixHost::both);
JV_REGISTER_SELECTOR(MKMixHost, "onlyHost", &MKMixHost::onlyHost);
JV_REGISTER_SELECTOR(MKMixHost, "hostOnly", &MKMixHost::hostOnly);
JV_REGISTER_CLASS_METHOD(MKMixHost, "hostClassMethod", &MKMixHost::hostClassMethod);

// Unlike the host, this class has no forwarding of its own. It carries MKMixPartnerFeature and the
// selectors "partnerGreeting" and "onlyPartner", which the host lacks.
class MKMixPartner : public NSObject,
                     public JVModuleRegisterProtocol,
                     public MKMixPartnerOnlyProto,
                     public MKMixPartnerFeature {
    JV_CLASS(MKMixPartner, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override
    {
        return std::vector { JVModuleServiceInfo::of<MKMixSharedProto, MKMixPartnerImpl>(),
            JVModuleServiceInfo::of<MKMixPartnerOnlyProto, MKMixPartner>() };
    }
    // "host" repeats a route of the module on purpose, to show that the partner's later claim does
    // not replace it.
    std::optional<std::vector<std::string>> registModuleRoutes() override { return Strings { "partner", "host" }; }
    std::optional<std::vector<std::string>> registRespondsNotifies() override { return Strings { "both", "onlyPartner" }; }
    std::optional<std::vector<std::string>> registLaunchTasks() override { return Strings { "MKMixPartnerTask" }; }
    std::string feature() override { return "partner-feature"; }
    void both() { record("partner.both"); }
    void onlyPartner() { record("partner.onlyPartner"); }
    std::string partnerGreeting(const std::string& name) { return "hello " + name + " from partner"; }
    // Same selector name as in MKMixSpecial. This text would come back for the host if the partner
    // were asked before the host's own forwarding.
    std::string special() { return "special-from-partner"; }
    static std::string partnerClassMethod() { return "partner-class"; }
};
JV_REGISTER_CLASS(MKMixPartner);
JV_REGISTER_SELECTOR(MKMixPartner, "both", &MKMixPartner::both);
JV_REGISTER_SELECTOR(MKMixPartner, "onlyPartner", &MKMixPartner::onlyPartner);
JV_REGISTER_SELECTOR(MKMixPartner, "partnerGreeting", &MKMixPartner::partnerGreeting);
JV_REGISTER_SELECTOR(MKMixPartner, "special", &MKMixPartner::special);
JV_REGISTER_CLASS_METHOD(MKMixPartner, "partnerClassMethod", &MKMixPartner::partnerClassMethod);

class JVModuleMixingTest : public moduletest::FrameworkTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture is prepared first, the bundle must exist before the
        // launch reads it, and the module objects are fetched only after the launch has registered
        // them.
        FrameworkTest::SetUp();
        // Both modules are listed, but mixMap names MKMixPartner as the partner of MKMixHost. The
        // list of modules to build then holds MKMixHost alone.
        makeBundle(R"({"modules": ["MKMixHost", "MKMixPartner"], "mixMap": {"MKMixHost": "MKMixPartner"}})");
        JVModuleManager::sharedInstance()->extensionDidFinishInitial();
        m_host = JVModule::moduleImplOfClass("MKMixHost");
        m_partner = JVModule::moduleImplOfClass("MKMixPartner");
    }
    std::shared_ptr<NSObject> m_host;
    std::shared_ptr<NSObject> m_partner;
};

TEST_F(JVModuleMixingTest, PartnerDeclarationsRegisterWithTheModule)
{
    EXPECT_EQ(JVModule::configService()->buildModules(), Strings { "MKMixHost" });
    auto registry = JVModuleServiceManager::oneInstance();
    EXPECT_EQ(registry->serviceInfoOfProtocol(MKMixSharedProto::kProtocolName)->implClass(), "MKMixHostImpl");
    EXPECT_EQ(registry->serviceInfoOfProtocol(MKMixHostOnlyProto::kProtocolName)->implClass(), "MKMixHost");
    EXPECT_EQ(registry->serviceInfoOfProtocol(MKMixPartnerOnlyProto::kProtocolName)->implClass(), "MKMixPartner");
    // The partner is left out of the build list and still has a live object, and the service
    // lookup hands out that same object rather than a second one.
    EXPECT_EQ(JVModule::serviceOfProtocol(MKMixPartnerOnlyProto::kProtocolName), m_partner);

    // Routes of the module first, then the partner's; the first binding stays.
    auto routes = JVModule::routeService();
    EXPECT_EQ(routes->moduleOfRoute("host"), m_host);
    EXPECT_EQ(routes->moduleOfRoute("partner"), m_partner);

    // A notify both declare goes to the module alone.
    JVModule::notifyService()->triggerNotify_withUserInfo("both", {});
    JVModule::notifyService()->triggerNotify_withUserInfo("onlyPartner", {});
    JVModule::notifyService()->triggerNotify_withUserInfo("onlyHost", {});
    // indexOf gives the position of a record, or -1 when there is none, so "at least 0" means the
    // method was called.
    EXPECT_GE(indexOf("host.both"), 0);
    EXPECT_EQ(indexOf("partner.both"), -1);
    EXPECT_GE(indexOf("partner.onlyPartner"), 0);
    EXPECT_GE(indexOf("host.onlyHost"), 0);

    // This check alone would also pass if the host task had never run, since -1 is less than any
    // position. The next line rules that out, and together they prove that both tasks ran, the
    // host's first.
    EXPECT_LT(indexOf("MKMixHostTask"), indexOf("MKMixPartnerTask"));
    EXPECT_GE(indexOf("MKMixHostTask"), 0);
}

TEST_F(JVModuleMixingTest, TheModuleAnswersWhatOnlyItsPartnerImplements)
{
    auto bridge = JVModuleMixBridge::shareInstance();
    EXPECT_TRUE(bridge->mixForwardWorking());
    // The pairing has one direction: the host leads to the partner, while the partner leads to
    // nothing.
    EXPECT_EQ(bridge->bridgeTargetOfObj(m_host), m_partner);
    EXPECT_EQ(bridge->bridgeTargetOfClass("MKMixHost"), "MKMixPartner");
    EXPECT_EQ(bridge->bridgeTargetOfObj(m_partner), nullptr);

    // The host has no such selector and its own forwarding returns null for it, so the call ends
    // at the partner. The Value "ann" arrives there as the string parameter.
    auto greeting = JVModuleMixBridge::performSelector(m_host, "partnerGreeting", { Value("ann") });
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->stringValue(), "hello ann from partner");
    EXPECT_EQ(JVModuleMixBridge::performSelector(m_host, "hostOnly")->stringValue(), "host");
    // The module's own forwarding is asked before the partner.
    EXPECT_EQ(JVModuleMixBridge::performSelector(m_host, "special")->stringValue(), "special-from-own-forwarding");
    // When the object, its forwarding and its partner all lack the selector, the call returns an
    // error in the result instead of throwing.
    auto unknown = JVModuleMixBridge::performSelector(m_host, "nobodyAnswers");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().domain(), kJVSelectorNotFound);

    auto feature = JVModuleMixBridge::mixTargetAs<MKMixPartnerFeature>(m_host);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->feature(), "partner-feature");
    // Both modules implement this protocol, so a successful cast would prove little. Comparing the
    // pointers shows that the object's own implementation is preferred to the partner's.
    EXPECT_EQ(JVModuleMixBridge::mixTargetAs<JVModuleRegisterProtocol>(m_host).get(),
        dynamic_cast<JVModuleRegisterProtocol*>(m_host.get()));

    // Class methods follow the same pairs by class name, again only from host to partner: the
    // third call asks the partner for a host method and fails.
    EXPECT_EQ(JVModuleMixBridge::performClassSelector("MKMixHost", "partnerClassMethod")->stringValue(), "partner-class");
    EXPECT_EQ(JVModuleMixBridge::performClassSelector("MKMixHost", "hostClassMethod")->stringValue(), "host-class");
    EXPECT_FALSE(JVModuleMixBridge::performClassSelector("MKMixPartner", "hostClassMethod"));

    // Service implementations both declare for one protocol are paired too.
    auto hostImpl = JVModule::serviceOfProtocol(MKMixSharedProto::kProtocolName);
    ASSERT_TRUE(hostImpl);
    // The registered service is the host's implementation, so the text returned below can only
    // have come from the paired MKMixPartnerImpl.
    EXPECT_STREQ(hostImpl->className(), "MKMixHostImpl");
    EXPECT_EQ(JVModuleMixBridge::performSelector(hostImpl, "implExtra")->stringValue(), "partner-impl-extra");
}

TEST_F(JVModuleMixingTest, PairsAddedLaterForwardAtOnceAndFirstPairStays)
{
    auto bridge = JVModuleMixBridge::shareInstance();
    bridge->mixClass("MKMixSpecial", "MKMixPartner");
    // A class keeps its first partner, so this second pairing changes nothing and the lookup below
    // still gives MKMixPartner.
    bridge->mixClass("MKMixSpecial", "MKMixHost");
    EXPECT_EQ(bridge->bridgeTargetOfClass("MKMixSpecial"), "MKMixPartner");
    // The pair was added after the launch and after forwarding was installed, yet a new object of
    // the class forwards without another call to generateMixForward.
    auto special = std::make_shared<MKMixSpecial>();
    EXPECT_EQ(JVModuleMixBridge::performSelector(special, "partnerGreeting", { Value("bo") })->stringValue(),
        "hello bo from partner");
    bridge->mixClass("MKMixSpecial", "");
    EXPECT_EQ(bridge->bridgeTargetOfClass("MKMixSpecial"), "");
}

// Uses a plain TEST because the fixture's launch would already have turned forwarding on. It
// therefore resets the framework itself.
TEST(JVModuleMixBridgeTest, NothingForwardsBeforeForwardingIsInstalled)
{
    JVModuleManager::resetFramework();
    auto bridge = JVModuleMixBridge::shareInstance();
    // This only records the pair. Both calls below fail until generateMixForward is called.
    bridge->mixClass("MKMixHost", "MKMixPartner");
    auto host = std::make_shared<MKMixHost>();
    EXPECT_FALSE(JVModuleMixBridge::performSelector(host, "partnerGreeting"));
    EXPECT_FALSE(JVModuleMixBridge::mixTargetAs<MKMixPartnerFeature>(host));
    bridge->generateMixForward();
    // The same host object succeeds now, though the test never creates an MKMixPartner; the bridge
    // supplies the partner object.
    EXPECT_TRUE(JVModuleMixBridge::mixTargetAs<MKMixPartnerFeature>(host));
    // The bridge is shared by the whole process, so the pair and the installed forwarding are
    // cleared for the tests that follow.
    JVModuleManager::resetFramework();
}

} // namespace
