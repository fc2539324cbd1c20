#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/NSObjectJVRuntime.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceManager.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

class MKServiceP {
public:
    static constexpr const char* kProtocolName = "MKServiceP";
    virtual ~MKServiceP() = default;
    virtual std::string name() const = 0;
};

class MKServiceQ {
public:
    static constexpr const char* kProtocolName = "MKServiceQ";
    virtual ~MKServiceQ() = default;
};

std::atomic<int> gConstructedA { 0 };

class MKServiceA : public NSObject, public MKServiceP, public MKServiceQ {
    JV_CLASS(MKServiceA, NSObject)
public:
    MKServiceA()
    {
        ++gConstructedA;
        // Give racing threads a chance to arrive while this one creates.
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
    }
    std::string name() const override { return "A"; }
};
JV_REGISTER_CLASS(MKServiceA);

class MKServiceB : public NSObject, public MKServiceP {
    JV_CLASS(MKServiceB, NSObject)
public:
    std::string name() const override { return "B"; }
};
JV_REGISTER_CLASS(MKServiceB);

// Publishes its shared instance; the registry must hand out that one.
class MKSharedService : public NSObject {
    JV_CLASS(MKSharedService, NSObject)
public:
    static std::shared_ptr<MKSharedService> oneInstance()
    {
        static auto shared = std::make_shared<MKSharedService>();
        return shared;
    }
};
JV_REGISTER_CLASS(MKSharedService);
JV_REGISTER_CLASS_METHOD(MKSharedService, "oneInstance", &MKSharedService::oneInstance);

// A shared instance of the wrong kind is handed out but never kept.
class MKWrongKindService : public NSObject {
    JV_CLASS(MKWrongKindService, NSObject)
public:
    static std::shared_ptr<NSObject> oneInstance() { return std::make_shared<MKServiceB>(); }
};
JV_REGISTER_CLASS(MKWrongKindService);
JV_REGISTER_CLASS_METHOD(MKWrongKindService, "oneInstance", &MKWrongKindService::oneInstance);

// Looks other services up while it is being made, as modules do.
class MKReentrantService : public NSObject {
    JV_CLASS(MKReentrantService, NSObject)
public:
    MKReentrantService()
    {
        auto registry = JVModuleServiceManager::oneInstance();
        m_other = registry->implOfModuleClass("MKServiceB");
        m_self = registry->implOfModuleClass("MKReentrantService");
    }
    std::shared_ptr<NSObject> m_other;
    std::shared_ptr<NSObject> m_self;
};
JV_REGISTER_CLASS(MKReentrantService);

// Two classes whose constructors ask for each other; both constructors are
// under way before either asks, as when two threads make them at once.
std::latch* gRingStarted = nullptr;

class MKRingMember : public NSObject {
public:
    void askFor(const char* other)
    {
        gRingStarted->arrive_and_wait();
        m_other = JVModuleServiceManager::oneInstance()->implOfModuleClass(other);
    }
    std::shared_ptr<NSObject> m_other;
};

class MKRingA : public MKRingMember {
    JV_CLASS(MKRingA, NSObject)
public:
    MKRingA() { askFor("MKRingB"); }
};
JV_REGISTER_CLASS(MKRingA);

class MKRingB : public MKRingMember {
    JV_CLASS(MKRingB, NSObject)
public:
    MKRingB() { askFor("MKRingA"); }
};
JV_REGISTER_CLASS(MKRingB);

// The analytics service a module registers; counts the faults it hears of.
class MKFaultEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(MKFaultEvents, NSObject)
public:
    void event(const std::string& eventId, const Value&) override
    {
        if (eventId == JV_EVENT_CRASH_PROTECTION_LOG)
            ++faults();
    }
    static int& faults()
    {
        static int count = 0;
        return count;
    }
};
JV_REGISTER_CLASS(MKFaultEvents);

// One of the app's own classes by its name.
class JVMKFaultProbe : public NSObject {
    JV_CLASS(JVMKFaultProbe, NSObject)
};
JV_REGISTER_CLASS(JVMKFaultProbe);

class JVModuleServiceManagerTest : public moduletest::FrameworkTest {
protected:
    std::shared_ptr<JVModuleServiceManager> registry() { return JVModuleServiceManager::oneInstance(); }
};

TEST_F(JVModuleServiceManagerTest, FirstRegistrationOfAProtocolWins)
{
    registry()->registService(JVModuleServiceInfo::of<MKServiceP, MKServiceA>());
    registry()->registService(JVModuleServiceInfo::of<MKServiceP, MKServiceB>());
    auto service = std::dynamic_pointer_cast<MKServiceP>(registry()->serviceOfProtocol(MKServiceP::kProtocolName));
    ASSERT_TRUE(service);
    EXPECT_EQ(service->name(), "A");
    EXPECT_EQ(registry()->serviceInfoOfProtocol(MKServiceP::kProtocolName)->implClass(), "MKServiceA");
}

TEST_F(JVModuleServiceManagerTest, FaultsTheFoundationSurvivesReachTheRegisteredAnalytics)
{
    MKFaultEvents::faults() = 0;
    JVModule::registService("MKFaultEvents", "JarvoSmartAPMEventProtocol");
    EXPECT_FALSE(jv_performSelector(*std::make_shared<MKServiceA>(), "noSuchThing"));
    EXPECT_EQ(MKFaultEvents::faults(), 0) << "MK... classes are not the app's own";
    EXPECT_FALSE(jv_performSelector(*std::make_shared<JVMKFaultProbe>(), "noSuchThing"));
    EXPECT_EQ(MKFaultEvents::faults(), 1);
}

TEST_F(JVModuleServiceManagerTest, OneInstancePerClassAcrossProtocolsAndModuleRole)
{
    registry()->registService(JVModuleServiceInfo::of<MKServiceP, MKServiceA>());
    registry()->registService(JVModuleServiceInfo::of<MKServiceQ, MKServiceA>());
    auto p = registry()->serviceOfProtocol(MKServiceP::kProtocolName);
    EXPECT_EQ(p, registry()->serviceOfProtocol(MKServiceQ::kProtocolName));
    EXPECT_EQ(p, registry()->implOfModuleClass("MKServiceA"));
    EXPECT_EQ(p, registry()->serviceOfProtocol(MKServiceP::kProtocolName));
}

TEST_F(JVModuleServiceManagerTest, ReleaseMakesTheNextRequestCreateAgain)
{
    registry()->registService(JVModuleServiceInfo::of<MKServiceP, MKServiceB>());
    auto first = registry()->serviceOfProtocol(MKServiceP::kProtocolName);
    registry()->releaseImplOfModuelClass("MKServiceB");
    auto second = registry()->serviceOfProtocol(MKServiceP::kProtocolName);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
}

TEST_F(JVModuleServiceManagerTest, PublishedSharedInstanceIsUsed)
{
    EXPECT_EQ(registry()->implOfModuleClass("MKSharedService"), MKSharedService::oneInstance());
    auto wrong1 = registry()->implOfModuleClass("MKWrongKindService");
    auto wrong2 = registry()->implOfModuleClass("MKWrongKindService");
    ASSERT_TRUE(wrong1);
    EXPECT_STREQ(wrong1->className(), "MKServiceB");
    EXPECT_NE(wrong1, wrong2);
}

TEST_F(JVModuleServiceManagerTest, MissingDeclarationsAndClassesGiveNothing)
{
    EXPECT_EQ(registry()->serviceOfProtocol(MKServiceP::kProtocolName), nullptr);
    EXPECT_EQ(registry()->implOfModuleClass("MKNoSuchClass"), nullptr);
    EXPECT_EQ(registry()->implOfModuleClass(""), nullptr);

    registry()->registService(JVModuleServiceInfo(MKServiceP::kProtocolName, ""));
    registry()->registService(JVModuleServiceInfo("", "MKServiceA"));
    EXPECT_FALSE(registry()->serviceInfoOfProtocol(MKServiceP::kProtocolName));

    registry()->registService(JVModuleServiceInfo(MKServiceP::kProtocolName, "MKNoSuchClass"));
    EXPECT_EQ(registry()->serviceOfProtocol(MKServiceP::kProtocolName), nullptr);
    registry()->unregistServiceOfProtocol(MKServiceP::kProtocolName);
    registry()->registService(JVModuleServiceInfo::of<MKServiceP, MKServiceB>());
    EXPECT_TRUE(registry()->serviceOfProtocol(MKServiceP::kProtocolName));
}

TEST_F(JVModuleServiceManagerTest, CreationReentersTheRegistry)
{
    auto made = std::dynamic_pointer_cast<MKReentrantService>(registry()->implOfModuleClass("MKReentrantService"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->m_other);
    EXPECT_EQ(made->m_self, nullptr); // its own class, while being made
    EXPECT_EQ(registry()->implOfModuleClass("MKReentrantService"), made);
}

TEST_F(JVModuleServiceManagerTest, TwoThreadsMakingClassesThatAskForEachOtherBothFinish)
{
    std::latch started(2);
    gRingStarted = &started;
    std::shared_ptr<NSObject> a;
    std::shared_ptr<NSObject> b;
    std::thread makesA([&] { a = registry()->implOfModuleClass("MKRingA"); });
    std::thread makesB([&] { b = registry()->implOfModuleClass("MKRingB"); });
    makesA.join();
    makesB.join();
    gRingStarted = nullptr;

    auto ringA = std::dynamic_pointer_cast<MKRingA>(a);
    auto ringB = std::dynamic_pointer_cast<MKRingB>(b);
    ASSERT_TRUE(ringA);
    ASSERT_TRUE(ringB);
    EXPECT_EQ(registry()->implOfModuleClass("MKRingA"), a);
    EXPECT_EQ(registry()->implOfModuleClass("MKRingB"), b);
    // One side is told no, as a constructor asking for its own class is;
    // the other gets the finished instance.
    EXPECT_TRUE((ringA->m_other == b && !ringB->m_other) || (ringB->m_other == a && !ringA->m_other))
        << "A got " << ringA->m_other.get() << ", B got " << ringB->m_other.get();
}

TEST_F(JVModuleServiceManagerTest, ManyThreadsAskingAtOnceShareOneInstance)
{
    makeBundle(R"({"modules": []})");
    JVModule::registService("MKServiceA", MKServiceP::kProtocolName);
    gConstructedA = 0;
    constexpr int kThreads = 16;
    std::latch start(kThreads);
    std::vector<std::shared_ptr<MKServiceP>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = JVModule::serviceOfProtocol<MKServiceP>();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(gConstructedA.load(), 1);
    for (const auto& s : seen) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s, seen.front());
    }
}

} // namespace
