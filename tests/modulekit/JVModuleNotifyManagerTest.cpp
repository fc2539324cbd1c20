/*
 * Checks the manager that calls a named method on every object registered for that name.
 * Responders register under a selector and a trigger calls it through the selector table, passing
 * the user info along if the method takes a parameter. The tests cover repeated and rejected
 * registrations, responders that are released, and the variant that posts to NSNotificationCenter
 * as well.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleNotifyManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

// Offers one method without a parameter and one that takes the user info, so both call shapes can
// be tested. The counter and the list show how often each ran and with what.
class MKResponder : public NSObject {
    JV_CLASS(MKResponder, NSObject)
public:
    void userDidLoginSuccess() { ++m_calls; }
    void homeChanged(const Value& info) { m_infos.push_back(info); }
    int m_calls { 0 };
    std::vector<Value> m_infos;
};
JV_REGISTER_CLASS(MKResponder);
JV_REGISTER_SELECTOR(MKResponder, "userDidLoginSuccess", &MKResponder::userDidLoginSuccess);
JV_REGISTER_SELECTOR(MKResponder, "homeChanged", &MKResponder::homeChanged);

class JVModuleNotifyManagerTest : public moduletest::FrameworkTest {
protected:
    // gtest builds a new fixture object for each test, so the shared instance is fetched again
    // every time.
    std::shared_ptr<JVModuleNotifyManager> m_notify { JVModuleNotifyManager::oneInstance() };
};

TEST_F(JVModuleNotifyManagerTest, RespondersAreCalledOncePerTrigger)
{
    auto a = std::make_shared<MKResponder>();
    auto b = std::make_shared<MKResponder>();
    m_notify->registResponder(a, "userDidLoginSuccess");
    // A repeated registration is ignored, so the trigger raises a's count to 1 and not to 2.
    m_notify->registResponder(a, "userDidLoginSuccess");
    m_notify->registResponder(b, "userDidLoginSuccess");
    // A method without a parameter is called even when the trigger carries user info.
    m_notify->triggerNotify_withUserInfo("userDidLoginSuccess", Value::dict({ { "k", 1 } }));
    EXPECT_EQ(a->m_calls, 1);
    EXPECT_EQ(b->m_calls, 1);

    // One call is enough, although a was registered twice. The next trigger leaves a at 1 and
    // takes b from 1 to 2.
    m_notify->unregistResponder(a, "userDidLoginSuccess");
    m_notify->triggerNotify_withUserInfo("userDidLoginSuccess", {});
    EXPECT_EQ(a->m_calls, 1);
    EXPECT_EQ(b->m_calls, 2);
}

TEST_F(JVModuleNotifyManagerTest, UserInfoReachesMethodsWithAParameter)
{
    auto r = std::make_shared<MKResponder>();
    m_notify->registResponder(r, "homeChanged");
    m_notify->triggerNotify_withUserInfo("homeChanged", Value::dict({ { "homeId", 7 } }));
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(r->m_infos.size(), 1u);
    EXPECT_EQ(r->m_infos[0]["homeId"].intValue(), 7);
}

TEST_F(JVModuleNotifyManagerTest, ObjectsThatDoNotAnswerAreNotRegistered)
{
    auto r = std::make_shared<MKResponder>();
    auto plain = std::make_shared<NSObject>();
    // Registration checks that the object answers the selector. MKResponder has no
    // "userDidLogOut", a plain NSObject has no "userDidLoginSuccess", and null is ignored, so both
    // counts stay at 0.
    m_notify->registResponder(r, "userDidLogOut");
    m_notify->registResponder(plain, "userDidLoginSuccess");
    m_notify->registResponder(nullptr, "userDidLoginSuccess");
    EXPECT_EQ(m_notify->responderCount("userDidLogOut"), 0u);
    EXPECT_EQ(m_notify->responderCount("userDidLoginSuccess"), 0u);
    m_notify->triggerNotify_withUserInfo("userDidLogOut", {});
    m_notify->triggerNotify_withUserInfo("", {});
    EXPECT_EQ(r->m_calls, 0);
}

TEST_F(JVModuleNotifyManagerTest, ReleasedRespondersLeaveByThemselves)
{
    auto r = std::make_shared<MKResponder>();
    std::weak_ptr<MKResponder> weak = r;
    m_notify->registResponder(r, "userDidLoginSuccess");
    // Drops the only strong reference. If the manager owned its responders, the weak pointer would
    // still be valid here.
    r.reset();
    EXPECT_TRUE(weak.expired()); // the manager does not keep it alive
    m_notify->triggerNotify_withUserInfo("userDidLoginSuccess", {});
    EXPECT_EQ(m_notify->responderCount("userDidLoginSuccess"), 0u);
}

TEST_F(JVModuleNotifyManagerTest, TriggerAlsoPostsANotification)
{
    auto r = std::make_shared<MKResponder>();
    m_notify->registResponder(r, "userDidLoginSuccess");
    // Serves only as the observer's identity; its value is never read. The same pointer is used to
    // remove the observer at the end.
    auto observer = std::make_shared<int>(0);
    std::vector<NSNotification> posted;
    NSNotificationCenter::defaultCenter().addObserver(observer, "", [&](const NSNotification& n) {
        // rfind with position 0 tests for the prefix "MK". The filter keeps unrelated
        // notifications out of the count, yet would catch one posted under the selector's own
        // name.
        if (n.name.rfind("MK", 0) == 0 || n.name == "userDidLoginSuccess")
            posted.push_back(n);
    });

    m_notify->triggerNotify_withUserInfo_postNotification("userDidLoginSuccess", {}, "");
    EXPECT_EQ(r->m_calls, 1);
    // The responder was called, but nothing was posted, not even under the name of the selector.
    EXPECT_TRUE(posted.empty());

    auto sender = std::make_shared<MKResponder>();
    m_notify->triggerNotify_withUserInfo_postNotification("userDidLoginSuccess", Value(sender), "MKObjectPosted");
    m_notify->triggerNotify_withUserInfo_postNotification("userDidLoginSuccess", Value::dict({ { "a", 1 } }), "MKInfoPosted");
    // Each of the three triggers also called the responder, whether or not it posted.
    EXPECT_EQ(r->m_calls, 3);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].name, "MKObjectPosted");
    EXPECT_EQ(posted[0].object, sender); // the user info travels as the object
    // A dictionary arrives as the notification's userInfo, unlike the wrapped object above.
    EXPECT_EQ(posted[1].userInfo["a"].intValue(), 1);
    // The block captures the local list by reference, so the observer must be gone before this
    // function returns.
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

} // namespace
