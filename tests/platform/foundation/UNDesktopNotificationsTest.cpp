// Desktop notifications over D-Bus, against a notification server stand-in
// on a private bus started by the test: what Notify carries, a replaced
// notification, a click and a dismissal read back, closing; and the clear
// failures without a session bus or without a server on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/UNDesktopNotifications.h"
#include "tests/support/FakeNotificationServer.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace {

UNNotificationRequest request(const std::string& id, const std::string& title, const std::string& body)
{
    UNNotificationRequest r;
    r.identifier = id;
    r.content.title = title;
    r.content.body = body;
    return r;
}

// Reads the server's signals until `done`, waiting for each (the server
// answers on its own thread), 5 s at most.
template<class Done> bool pollUntil(UNDesktopNotifications& desktop, Done done)
{
    for (int i = 0; i < 50; ++i) {
        desktop.poll(100);
        if (done())
            return true;
    }
    return false;
}

using testsupport::ScopedEnv;

} // namespace

TEST(UNDesktopNotifications, ANotificationIsShownReplacedClickedDismissedAndClosed)
{
    testsupport::TempDir folder;
    testsupport::PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start";
    testsupport::FakeNotificationServer server;
    ASSERT_TRUE(server.start(bus.address));

    UNDesktopNotifications desktop(bus.address);
    std::vector<std::string> activated;
    desktop.onActivated = [&](const std::string& id) { activated.push_back(id); };
    auto first = desktop.show("Kalvor Smart", request("push-1", "Door open", "Front door: contact"));
    ASSERT_TRUE(first) << first.error().message();
    auto second = desktop.show("Kalvor Smart", request("push-2", "", "Smoke in the hall"));
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    auto shown = server.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].app, "Kalvor Smart");
    EXPECT_EQ(shown[0].summary, "Door open");
    EXPECT_EQ(shown[0].body, "Front door: contact");
    EXPECT_EQ(shown[0].replaces, 0u);
    EXPECT_EQ(shown[0].actions, (std::vector<std::string> { "default", "Open" })) << "a click is reported back";
    EXPECT_EQ(shown[1].summary, "Kalvor Smart") << "no title: the app's name";

    // The same request again replaces its notification.
    auto again = desktop.show("Kalvor Smart", request("push-1", "Door open", "Front door: still open"));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(server.shown().back().replaces, *first);

    // A click on the first, an action that is not the default one, a dismissal.
    server.invoke(*first, "default");
    ASSERT_TRUE(pollUntil(desktop, [&] { return !activated.empty(); }));
    EXPECT_EQ(activated, (std::vector<std::string> { "push-1" }));
    server.invoke(*second, "snooze");
    server.dismiss(*second);
    server.invoke(*second, "default");
    server.invoke(*first, "default");
    ASSERT_TRUE(pollUntil(desktop, [&] { return activated.size() == 2; }));
    EXPECT_EQ(activated.back(), "push-1") << "a dismissed notification is forgotten";
    EXPECT_TRUE(desktop.hasOpen());
    desktop.close("push-1");
    EXPECT_FALSE(desktop.hasOpen());
    ASSERT_TRUE(pollUntil(desktop, [&] { return !server.closed().empty(); }));
    EXPECT_EQ(server.closed(), (std::vector<std::uint32_t> { *first }));
}

TEST(UNDesktopNotifications, WithoutABusOrAServerTheFailureIsClearAndLoggedOnce)
{
    {
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(UNDesktopNotifications::sessionBusAddress(), "");
        UNDesktopNotifications desktop;
        testing::internal::CaptureStderr();
        auto shown = desktop.show("Kalvor Smart", request("push-1", "Door open", ""));
        auto again = desktop.show("Kalvor Smart", request("push-2", "Door open", ""));
        std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(shown);
        EXPECT_EQ(shown.error().domain(), UNDesktopNotifications::kErrorDomain);
        EXPECT_EQ(shown.error().code(), UNDesktopNotifications::kNoSessionBus);
        EXPECT_FALSE(again);
        EXPECT_EQ(logged, "desktop notifications: no session bus (DBUS_SESSION_BUS_ADDRESS is not set); notifications show "
                          "only in the app\n")
            << "said once";
    }
    testsupport::TempDir folder;
    testsupport::PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address.empty());
    {
        // A bus whose address the environment names, with no server on it.
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str());
        EXPECT_EQ(UNDesktopNotifications::sessionBusAddress(), bus.address);
        UNDesktopNotifications desktop;
        testing::internal::CaptureStderr();
        auto shown = desktop.show("Kalvor Smart", request("push-1", "Door open", ""));
        std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(shown);
        EXPECT_EQ(shown.error().code(), UNDesktopNotifications::kNoServer);
        EXPECT_NE(logged.find("desktop notifications: no notification server on the session bus"), std::string::npos) << logged;
        EXPECT_FALSE(desktop.hasOpen());
    }
}
