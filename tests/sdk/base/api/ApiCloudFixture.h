#pragma once
// A local cloud on loopback and an SDK set up to talk to it: app key and
// security image registered with the cloud, the cloud's test CA trusted,
// its host names pointed at loopback, the manual clock installed, and an
// "echo" call that answers with what it received.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "tools/cloud/CloudNumberForms.h"
#include "tools/cloud/LocalCloud.h"
#include "tests/support/NotificationCapture.h"

class ApiCloudFixture : public ::testing::Test {
protected:
    static constexpr const char* kAppKey = "demoappkey";
    static constexpr const char* kSecret = "demosecret";
    static constexpr const char* kBundleId = "com.kalvor.smart";
    static constexpr const char* kEcho = "jarvo.m.test.echo";

    struct Outcome {
        int calls { 0 };
        std::optional<Value> result;
        std::optional<NSError> error;
        bool onMainThread { false };
    };

    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        LocalCloudOptions options;
        options.extraAddresses = { "127.0.0.2" };
        options.passwordRounds = LocalCloudOptions::kTestPasswordRounds;
        options.loginKey = LocalCloudOptions::testLoginKey;
        configureCloud(options);
        cloud = std::make_unique<LocalCloud>(options);
        ASSERT_TRUE(cloud->start());
        ASSERT_TRUE(cloud->registerApp(kAppKey, kSecret, kBundleId));
        for (const char* name : { kEcho, "jarvo.m.test.lost", "jarvo.m.test.a", "jarvo.m.test.b" })
            cloud->registerApi(name, CloudApiEntry { {}, false, [](CloudCallContext& call) {
                return CloudReply::ok(Value::dict({ { "params", call.params }, { "gid", call.common["gid"] },
                    { "signedIn", call.session.has_value() } }));
            } });

        JarvoSmartCore::reset();
        JarvoSmartCore::setBundleId(kBundleId);
        JarvoSmartCore::setAppKey_imageData(kAppKey, kSecret, cloud->securityImage(kAppKey).value_or(Bytes {}));

        auto env = JVEnvConfig::sharedInstance();
        env->reset();
        env->setAppKey(kAppKey);
        env->setSecretKey(kSecret);
        env->setBundleId(kBundleId);
        env->setBaseApiUrl(cloud->apiUrl());
        env->setAreaCode("EU");

        auto sdk = JarvoSmartSDK::sharedInstance();
        sdk->reset();
        sdk->setAdditionalTrustedCertificatesPEM(cloud->caCertificatePem());
        sdk->setHostAddressOverrides(cloud->hostAddressOverrides());

        auto dns = JarvoSmartHTTPDNS::sharedInstance();
        dns->setServiceHost(cloud->apiHost());
        dns->setServiceAddresses("EU", { "127.0.0.1:" + std::to_string(cloud->port()) });

        // A reply still on its way would land in the next test, signed for
        // this test's session; calls the test holds unanswered on purpose
        // give up after a short while.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
        JarvoUser::clearUserInfo();
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
        NSRunLoop::runUntilIdle();
    }

    void TearDown() override
    {
        // A reply still on its way would land in the next test, signed for
        // this test's session; calls the test holds unanswered on purpose
        // give up after a short while.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 3.0);
        JarvoUser::clearUserInfo();
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
        NSRunLoop::runUntilIdle();
        // Every answer the test's calls got writes its times as integers.
        for (const auto& call : cloud->received())
            for (const auto& path : CloudNumberForms::floatTimes(call.answer))
                ADD_FAILURE() << call.apiName << " " << call.version << " answered a time that is no integer: " << path;
        // Later tests go by name unless they resolve again.
        JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(cloud->apiHost(), true);
        cloud->stop();
        JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
        JarvoSmartSDK::sharedInstance()->reset();
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartCore::reset();
    }

    // Waits (bounded, in real time) until every call sent has been answered
    // and its handler has run, then runs what the handlers queued: the
    // event a test waits for after the cloud received a call.
    static bool callsAnswered(double seconds = 30.0)
    {
        bool answered = NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, seconds);
        NSRunLoop::runUntilIdle();
        return answered;
    }

    // Signs in with a fresh account and session of the cloud.
    CloudSession signIn(const std::string& uid = "uid-1")
    {
        CloudAccount account;
        account.uid = uid;
        account.username = uid + "@example.com";
        account.regionCode = "EU";
        auto created = cloud->createAccount(account, "password");
        EXPECT_TRUE(created);
        auto session = cloud->openSession(uid, kAppKey);
        EXPECT_TRUE(session);
        Value reply = cloud->loginResult(*created, *session);
        JarvoUser::resetWithUserInfo(reply, 6);
        EXPECT_TRUE(JarvoUser::isLogin());
        return *session;
    }

    // Points HTTP-DNS's answer for the API host at `address`, through a
    // query to the cloud's service (which also clears a degraded mark).
    void resolveApiHostTo(const std::string& address)
    {
        ASSERT_TRUE(cloud->setDnsRecord(CloudDnsRecord { cloud->apiHost(), { address }, 600 }));
        auto dns = JarvoSmartHTTPDNS::sharedInstance();
        dns->setPreResolveHosts({ cloud->apiHost() });
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            if (dns->isQueryInFlight(cloud->apiHost()))
                return false;
            auto record = dns->recordForHost(cloud->apiHost());
            if (record && record->Ips() == std::vector<std::string> { address } && !record->degradation())
                return true;
            // A query already on its way when the record changed (a lookup
            // made while the test started) answers the old record.
            dns->setPreResolveHosts({ cloud->apiHost() });
            return false;
        }, 20.0));
    }

    // Runs one call through the facade and waits for its answer.
    Outcome call(const std::string& api, const Value& params = Value(), const Value& getData = Value(),
        const std::string& version = "1.0")
    {
        auto outcome = std::make_shared<Outcome>();
        service->requestWithApiName(api, params, getData, version,
            [outcome](const Value& result) {
                outcome->calls++;
                outcome->result = result;
                outcome->onMainThread = DispatchQueue::isMainThread();
            },
            [outcome](const NSError& error) {
                outcome->calls++;
                outcome->error = error;
                outcome->onMainThread = DispatchQueue::isMainThread();
            });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0; }, 20.0)) << api;
        NSRunLoop::runUntilIdle();
        return *outcome;
    }

    // Every notification of `name` posted while the object lives.
    struct Recorder : testsupport::NotificationCapture {
        using NotificationCapture::NotificationCapture;
        std::vector<Value> all() const { return entries(); }
    };

    std::shared_ptr<ManualClock> clock;
    // A fixture that needs more of the cloud (its broker) asks for it here.
    virtual void configureCloud(LocalCloudOptions& options) { (void)options; }

    std::unique_ptr<LocalCloud> cloud;
    std::shared_ptr<JarvoSmartRequest> service { std::make_shared<JarvoSmartRequest>() };
};
