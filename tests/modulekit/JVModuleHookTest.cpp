/*
 * Checks that single methods of a service can be taken over by another module. Once a hook is
 * installed, the registry hands out a proxy instead of the real service, and the proxy routes each
 * call by its selector name, either to the hooking module or to the real service. The hooking
 * module gets at the real service through a native proxy of its own, which avoids going round in a
 * circle. Hooks are installed by hand through the bridge in most tests, and from the modules' own
 * declarations in the launch tests.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVModuleHookRegisterProtocol.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleMixBridge.h"
#include "modulekit/JVModuleServiceManager.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

// The protocol name is the string under which the registry and the bridge find this service.
class MKLoginService {
public:
    static constexpr const char* kProtocolName = "MKLoginService";
    virtual ~MKLoginService() = default;
    virtual std::string showLogin(int attempt) = 0;
    virtual std::string showRegister() = 0;
    virtual int counter() = 0;
};

// Gives typed calls the same routing as calls by name: each override passes its selector name and
// member pointer to forward(). The name has to match the one used in hooks, or the call would miss
// its hook.
class MKLoginServiceHookProxy final : public JVModuleHookProxyOf<MKLoginService> {
public:
    std::string showLogin(int attempt) override { return forward("showLogin", &MKLoginService::showLogin, attempt); }
    std::string showRegister() override { return forward("showRegister", &MKLoginService::showRegister); }
    int counter() override { return forward("counter", &MKLoginService::counter); }
};
// A registered service whose protocol has no such proxy cannot be hooked; hookService raises, as
// the MKUnproxiedService test shows.
JV_REGISTER_HOOK_PROXY(MKLoginService, MKLoginServiceHookProxy);

class MKLoginServiceImpl : public NSObject, public MKLoginService {
    JV_CLASS(MKLoginServiceImpl, NSObject)
public:
    std::string showLogin(int attempt) override { return "real:" + std::to_string(attempt); }
    std::string showRegister() override { return "real-register"; }
    int counter() override { return 7; }
    std::string greet() { return "real-greet"; }
    std::string farewell() { return "real-farewell"; }
};
JV_REGISTER_CLASS(MKLoginServiceImpl);
// greet and farewell are not part of the protocol, so through the proxy they can only be called by
// name, and that needs these entries.
JV_REGISTER_SELECTOR(MKLoginServiceImpl, "greet", &MKLoginServiceImpl::greet);
JV_REGISTER_SELECTOR(MKLoginServiceImpl, "farewell", &MKLoginServiceImpl::farewell);

// Takes over showLogin and showRegister, and reaches the real service for
// the rest of the work.
class MKLiteLoginModule : public NSObject, public MKLoginService, public JVModuleHookRegisterProtocol {
    JV_CLASS(MKLiteLoginModule, NSObject)
public:
    std::optional<std::vector<JVModuleHookInfo>> registModuleHooks() override
    {
        // The info starts with one selector, and the list set next names all three. It does not
        // say which module hooks; the launch fills that in.
        auto hook = JVModuleHookInfo::hookInfoWith<MKLoginService>("showLogin");
        hook.setHookSelectorArr({ "showLogin", "showRegister", "greet" });
        // The second, empty info is there for the launch to skip.
        return std::vector { hook, JVModuleHookInfo() };
    }
    std::string showLogin(int attempt) override
    {
        // Asking the registry here would return the proxy, which would send showLogin straight
        // back to this method without end. The native lookup gives the real service, or null once
        // that has been released.
        auto real = JVModuleHookNativeProxy::nativeOf<MKLoginService>(sharedFromThis<NSObject>(), "showLogin");
        return "lite+" + (real ? real->showLogin(attempt) : std::string("gone"));
    }
    std::string showRegister() override
    {
        auto real = JVModuleHookNativeProxy::nativeOf<MKLoginService>(sharedFromThis<NSObject>(), "showRegister");
        return "lite+" + (real ? real->showRegister() : std::string("gone"));
    }
    // A result of -1 would show that the proxy had sent a method here that is not hooked.
    int counter() override { return -1; }
    std::string greet() { return "lite-greet"; }
};
JV_REGISTER_CLASS(MKLiteLoginModule);
JV_REGISTER_SELECTOR(MKLiteLoginModule, "greet", &MKLiteLoginModule::greet);

// Declares a hook on showRegister, which MKLiteLoginModule also claims, to bring about the
// conflict.
class MKSecondLoginHook : public NSObject, public JVModuleHookRegisterProtocol {
    JV_CLASS(MKSecondLoginHook, NSObject)
public:
    std::optional<std::vector<JVModuleHookInfo>> registModuleHooks() override
    {
        return std::vector { JVModuleHookInfo::hookInfoWith<MKLoginService>("showRegister") };
    }
};
JV_REGISTER_CLASS(MKSecondLoginHook);

// Has no registered hook proxy, so it stands for services that cannot be hooked.
class MKUnproxiedService {
public:
    static constexpr const char* kProtocolName = "MKUnproxiedService";
    virtual ~MKUnproxiedService() = default;
};

class MKUnproxiedServiceImpl : public NSObject, public MKUnproxiedService {
    JV_CLASS(MKUnproxiedServiceImpl, NSObject)
};
JV_REGISTER_CLASS(MKUnproxiedServiceImpl);

class JVModuleHookTest : public moduletest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        m_registry = JVModuleServiceManager::oneInstance();
        m_bridge = JVModuleMixBridge::shareInstance();
        m_registry->registService(JVModuleServiceInfo::of<MKLoginService, MKLoginServiceImpl>());
    }
    // Installs by hand the same three hooks that MKLiteLoginModule declares, for tests that do not
    // run a launch.
    void hookAll()
    {
        for (const char* selector : { "showLogin", "showRegister", "greet" })
            m_bridge->hookService(MKLoginService::kProtocolName, selector, "MKLiteLoginModule");
    }
    std::shared_ptr<JVModuleServiceManager> m_registry;
    std::shared_ptr<JVModuleMixBridge> m_bridge;
};

TEST_F(JVModuleHookTest, HookedMethodsGoToTheHookingModuleTheRestToTheRealService)
{
    // Fetched before the hooks go in, because afterwards the registry answers with the proxy and
    // this object could not be compared below.
    auto real = m_registry->serviceOfProtocol(MKLoginService::kProtocolName);
    hookAll();
    auto served = m_registry->serviceOfProtocol(MKLoginService::kProtocolName);
    ASSERT_TRUE(std::dynamic_pointer_cast<JVModuleHookProxy>(served));
    auto login = std::dynamic_pointer_cast<MKLoginService>(served);
    ASSERT_TRUE(login);
    // Through the hook and back to the real service, never to the proxy again.
    EXPECT_EQ(login->showLogin(3), "lite+real:3");
    EXPECT_EQ(login->showRegister(), "lite+real-register");
    EXPECT_EQ(login->counter(), 7);
    // The proxy passes for the real service.
    EXPECT_TRUE(served->isKindOfClass("MKLoginServiceImpl"));
    // Code that asks for the class must not notice the proxy.
    EXPECT_STREQ(served->className(), "MKLoginServiceImpl");
    // Calls by name are routed the same way.
    EXPECT_EQ(JVModuleMixBridge::performSelector(served, "greet")->stringValue(), "lite-greet");
    EXPECT_EQ(JVModuleMixBridge::performSelector(served, "farewell")->stringValue(), "real-farewell");

    // The native proxy belongs to the hooking module and works the other way round: a hooked
    // selector leads to the real service, any other to the module itself. So "greet" gives
    // "real-greet" here but "lite-greet" through the served proxy.
    auto hooker = m_registry->implOfModuleClass("MKLiteLoginModule");
    auto nativeProxy = std::dynamic_pointer_cast<JVModuleHookNativeProxy>(m_bridge->bridgeTargetOfObj(hooker));
    ASSERT_TRUE(nativeProxy);
    EXPECT_EQ(nativeProxy->targetForSelector("showLogin"), real);
    EXPECT_EQ(nativeProxy->targetForSelector("unknown"), hooker);
    EXPECT_EQ(JVModuleMixBridge::performSelector(nativeProxy, "greet")->stringValue(), "real-greet");
}

TEST_F(JVModuleHookTest, ASecondHookOfOneMethodRaises)
{
    hookAll();
    try {
        // hookAll() has already given showRegister to MKLiteLoginModule; one method takes only one
        // hook.
        m_bridge->hookService(MKLoginService::kProtocolName, "showRegister", "MKSecondLoginHook");
        FAIL() << "no exception";
    } catch (const JVModuleException& e) {
        EXPECT_EQ(e.name(), "JVModuleManager_Error");
        EXPECT_EQ(e.reason(), "Method showRegister of protocol MKLoginService have been hooked already!");
    }
}

TEST_F(JVModuleHookTest, ReleasedRealServiceLeavesTheOldProxyHarmless)
{
    hookAll();
    auto proxy = std::dynamic_pointer_cast<MKLoginService>(m_registry->serviceOfProtocol(MKLoginService::kProtocolName));
    // The proxy does not keep the real service alive. Calls that are not hooked then return an
    // empty result, 0 or nil, while showLogin still reaches the hooking module, which finds no
    // real service and answers "lite+gone".
    m_registry->releaseImplOfModuelClass("MKLoginServiceImpl");
    EXPECT_EQ(proxy->counter(), 0);
    EXPECT_EQ(proxy->showLogin(1), "lite+gone");
    EXPECT_TRUE(JVModuleMixBridge::performSelector(std::dynamic_pointer_cast<NSObject>(proxy), "farewell")->isNil());

    // The next lookup makes a new service with no proxy before it: the hooks do not outlast the
    // release.
    auto fresh = m_registry->serviceOfProtocol(MKLoginService::kProtocolName);
    EXPECT_FALSE(std::dynamic_pointer_cast<JVModuleHookProxy>(fresh));
    EXPECT_EQ(std::dynamic_pointer_cast<MKLoginService>(fresh)->showLogin(2), "real:2");
}

TEST_F(JVModuleHookTest, ProtocolsWithoutAProxyOrARegistration)
{
    m_registry->registService(JVModuleServiceInfo::of<MKUnproxiedService, MKUnproxiedServiceImpl>());
    EXPECT_THROW(m_bridge->hookService(MKUnproxiedService::kProtocolName, "anything", "MKLiteLoginModule"),
        JVModuleException);

    // Nobody serves it, so nobody reaches the proxy.
    m_bridge->hookService("MKNobodysService", "anything", "MKLiteLoginModule");
    // Hooking a protocol that nobody has registered does not raise and stores a proxy, but the
    // lookup still gives null.
    EXPECT_TRUE(m_bridge->hookProxyOfProtocol("MKNobodysService"));
    EXPECT_EQ(m_registry->serviceOfProtocol("MKNobodysService"), nullptr);
}

TEST_F(JVModuleHookTest, TheLaunchInstallsDeclaredHooksAfterEveryService)
{
    // The hooking module loads before the module that serves the protocol.
    makeBundle(R"({"modules": ["MKLiteLoginModule", "MKLoginServiceImpl"]})");
    auto manager = JVModuleManager::sharedInstance();
    // The extension start is enough here, as it also collects and installs the declared hooks.
    manager->extensionDidFinishInitial();
    ASSERT_EQ(manager->hookInfoArr().size(), 1u); // the empty declaration is skipped
    // The launch has entered the declaring module's instance as the one that handles the calls.
    EXPECT_EQ(manager->hookInfoArr()[0].impl(), JVModule::moduleImplOfClass("MKLiteLoginModule"));
    EXPECT_EQ(JVModule::serviceOfProtocol<MKLoginService>()->showLogin(5), "lite+real:5");
}

TEST_F(JVModuleHookTest, TwoModulesHookingOneMethodEndTheLaunch)
{
    // Both modules declare showRegister, so the second installation raises and the exception
    // leaves the launch call.
    makeBundle(R"({"modules": ["MKLiteLoginModule", "MKSecondLoginHook"]})");
    EXPECT_THROW(JVModuleManager::sharedInstance()->application_didFinishLaunchingWithOptions(nullptr, {}),
        JVModuleException);
}

} // namespace
