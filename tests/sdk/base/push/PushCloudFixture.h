/*
 * Gives each test one signed-in account with one registered phone, and turns the push service's
 * callbacks into results a test can read straight through. pushMessage has the cloud send a push
 * and returns its payload, which confirm and fetch then hand to the shared push service. Both run
 * the loop until a callback has come and then until it is idle. deliver puts a request into the
 * notification centre, for tests that need a push already shown.
 */
#pragma once
// The local cloud and the SDK (ApiCloudFixture) with a signed-in account
// whose phone registered a push token, and a notification list of its own
// for each test.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UNUserNotificationCenter.h"
#include "sdk/base/push/JVSmartPushNotificationBaseService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudPushCalls.h"

// The identifiers of the requests, in order.
inline std::vector<std::string> identifiers(const std::vector<UNNotificationRequest>& list)
{
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(r.identifier);
    return out;
}

class PushCloudFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kUid = "uid-push";

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        static std::atomic<int> serial { 0 };
        // The counter is static, so it runs on across the tests of one process: the first gets
        // group.test.push1, the second group.test.push2.
        UNUserNotificationCenter::setSharedContainerGroup("group.test.push" + std::to_string(++serial));
        signIn(kUid);
        // Registered directly in the cloud, not through the SDK. This one token is why pushMessage
        // can expect exactly one delivery.
        cloud->pushes().registerToken(kUid, "phone-1", "token-1");
    }

    void TearDown() override
    {
        UNUserNotificationCenter::setSharedContainerGroup("");
        ApiCloudFixture::TearDown();
    }

    // One message of the message centre pushed to the account: its payload.
    Value pushMessage(const std::string& id, const std::string& title, const std::string& uid = kUid)
    {
        auto sent = cloud->pushes().pushMessage(uid, Value::dict({ { "id", id }, { "msgType", 1 },
            { "msgTypeContent", title }, { "msgContent", "body of " + id }, { "time", 1'700'000'000 },
            { "actionURL", "kalvorsmart://messageCenter?category=0" } }));
        // EXPECT, not ASSERT, because an ASSERT cannot leave a function that returns a value; the
        // next line therefore handles the empty list itself. With two tokens on the account this
        // check fails, so such tests call cloud->pushes() directly.
        EXPECT_EQ(sent.size(), 1u) << id;
        return sent.empty() ? Value() : sent.front().payload;
    }

    // Both blocks raise calls, so 1 means that one of them ran, and ran once. accepted stays unset
    // after a failure, which keeps "no answer" apart from the answer false.
    struct Confirmed {
        int calls { 0 };
        std::optional<bool> accepted;
        std::optional<NSError> error;
    };
    Confirmed confirm(const Value& payload)
    {
        // Shared with the blocks, so one that comes after the wait has timed out still writes to
        // live memory.
        auto out = std::make_shared<Confirmed>();
        JVSmartPushNotificationBaseService::shareInstance()->comfirmRemoteNotificationReceived(payload,
            [out](bool accepted) { out->calls++; out->accepted = accepted; },
            [out](const NSError& error) { out->calls++; out->error = error; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return out->calls > 0; }, 20));
        // Lets work still queued run before the copy is taken, so a second callback shows up as
        // calls == 2.
        NSRunLoop::runUntilIdle();
        return *out;
    }

    // The blocks raise calls last, after storing requests or error, so whoever sees calls above 0
    // also sees the result. The atomics cannot be copied, hence the shared pointer fetch returns.
    struct Fetched {
        std::atomic<int> calls { 0 };
        std::atomic<int> processed { 0 };
        std::vector<UNNotificationRequest> requests;
        std::optional<NSError> error;
    };
    std::shared_ptr<Fetched> fetch(const Value& received)
    {
        auto out = std::make_shared<Fetched>();
        JVSmartPushNotificationBaseService::shareInstance()->fetchUnconfirmedRemoteNotificationWithReceived(received,
            [out](UNMutableNotificationContent& content) { out->processed++; jv_pushTimePrefix(content); },
            [out](std::vector<UNNotificationRequest> requests) { out->requests = std::move(requests); out->calls++; },
            [out](const NSError& error) { out->error = error; out->calls++; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return out->calls.load() > 0; }, 20));
        NSRunLoop::runUntilIdle();
        return out;
    }

    void deliver(const UNNotificationRequest& request)
    {
        std::atomic<bool> done { false };
        UNUserNotificationCenter::currentNotificationCenter()->addNotificationRequest(request,
            [&](const std::optional<NSError>&) { done = true; });
        // A failed ASSERT leaves deliver but not the test that called it.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }, 10));
    }
};
