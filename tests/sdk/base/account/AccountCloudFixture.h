#pragma once
// The local cloud and an SDK set up to talk to it (ApiCloudFixture), plus
// what the account tests share: an account with a known password, running
// one account road to its end, and the log lines written meanwhile.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudStore.h"
#include "tests/support/LogLinesCapture.h"

class AccountCloudFixture : public ApiCloudFixture {
protected:
    static constexpr const char* kCountry = "49";
    static constexpr const char* kEmail = "ann@example.com";
    static constexpr const char* kMobile = "15112345678";
    static constexpr const char* kPassword = "Pw-kTqZ-mRwL";

    struct Road {
        int calls { 0 };
        bool succeeded { false };
        std::optional<NSError> error;
        Value result;
    };
    using Done = JarvoSmartUser::Done;
    using Failure = JarvoSmartUser::Failure;

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        user = JarvoSmartUser::sharedInstance();
        user->setUserService(nullptr);
    }

    // An account of the cloud with kPassword.
    CloudAccount makeAccount(const std::string& uid = "uid-ann")
    {
        CloudAccount account;
        account.uid = uid;
        account.countryCode = kCountry;
        account.email = kEmail;
        account.mobile = kMobile;
        account.nickname = "Ann";
        auto created = cloud->createAccount(account, kPassword);
        EXPECT_TRUE(created);
        return created.value_or(account);
    }

    // Runs a road that ends in Done or Failure and waits for its end.
    Road run(const std::function<void(Done, Failure)>& start)
    {
        auto road = std::make_shared<Road>();
        start([road] { road->calls++; road->succeeded = true; },
            [road](const NSError& error) { road->calls++; road->error = error; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return road->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(road->calls, 1);
        return *road;
    }

    // The code the cloud "sent" to `name`.
    std::string sentCode(const std::string& name)
    {
        auto code = cloud->verificationCodes().lastSentTo(name);
        EXPECT_TRUE(code) << name;
        return code.value_or("");
    }

    std::shared_ptr<JarvoSmartUser> user;
};

// Every SDK log line while it lives.
using LogCapture = testsupport::LogLinesCapture;

// Counts a notification.
class NotificationCount {
public:
    explicit NotificationCount(const std::string& name)
    {
        NSNotificationCenter::defaultCenter().addObserver(m_count, name,
            [count = std::weak_ptr<std::atomic<int>>(m_count)](const NSNotification&) {
                if (auto held = count.lock())
                    ++*held;
            });
    }
    ~NotificationCount() { NSNotificationCenter::defaultCenter().removeObserver(m_count.get()); }
    int count() const { return *m_count; }

private:
    std::shared_ptr<std::atomic<int>> m_count { std::make_shared<std::atomic<int>>(0) };
};
