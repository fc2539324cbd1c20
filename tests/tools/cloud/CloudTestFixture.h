#pragma once
// A started local cloud with one registered app and a client for it.

#include <gtest/gtest.h>

#include <memory>

#include "tests/tools/cloud/CloudTestClient.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

class CloudTestFixture : public ::testing::Test {
protected:
    explicit CloudTestFixture(LocalCloudOptions options = {})
        : cloud(withTestCosts(std::move(options)))
    {
    }

    // Full-strength hashing is the store's own test's to check, and a
    // fresh login key the account calls' own.
    static LocalCloudOptions withTestCosts(LocalCloudOptions options)
    {
        options.passwordRounds = LocalCloudOptions::kTestPasswordRounds;
        options.loginKey = LocalCloudOptions::testLoginKey;
        return options;
    }

    void SetUp() override
    {
        auto started = cloud.start();
        ASSERT_TRUE(started) << started.error().description();
        auto registered = cloud.registerApp("kv4ppkey7x", "s3cr3t-app-secret", "com.kalvor.smart");
        ASSERT_TRUE(registered);
        app = *registered;
        client = std::make_unique<CloudTestClient>(cloud, app);
    }

    // Every answer the test's calls got writes its times as integers.
    void TearDown() override { expectIntegerTimes(cloud); }

    static void expectIntegerTimes(const LocalCloud& cloud)
    {
        for (const auto& call : cloud.received())
            for (const auto& path : CloudNumberForms::floatTimes(call.answer))
                ADD_FAILURE() << call.apiName << " " << call.version << " answered a time that is no integer: " << path;
    }

    // A signed-in account; the client then sends its sid and ecode.
    CloudSession signIn()
    {
        CloudAccount account;
        account.username = "tester@kalvor.test";
        account.email = "tester@kalvor.test";
        auto created = cloud.createAccount(account, "pw-123456");
        EXPECT_TRUE(created);
        auto session = cloud.openSession(created->uid, app.appKey);
        EXPECT_TRUE(session);
        client->setSession(session->sid, session->ecode);
        return *session;
    }

    LocalCloud cloud;
    CloudApp app;
    std::unique_ptr<CloudTestClient> client;
};
