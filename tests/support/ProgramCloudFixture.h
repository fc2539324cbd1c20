#pragma once
// The local cloud as the run command starts it (the kalvorcloud program,
// over HTTPS on loopback, with its demo account), in a process of its own
// that a test can freeze (SIGSTOP) and let go on (SIGCONT), and the SDK
// pointed at it as the app points itself at the run command's cloud, signed
// in to the demo account, its current home's detail loaded. The manual
// clock starts at the real time, as the program's own clock runs on.
//
//   class MyTest : public ProgramCloudFixture {
//   protected:
//       std::string programPath() const override { return KALVORCLOUD_PATH; }
//   };
//   freeze();  ...  resume();

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cerrno>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/WorkerActivity.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JVCloudEndpoint.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"

class ProgramCloudFixture : public ::testing::Test {
protected:
    static constexpr const char* kBundleId = "com.kalvor.smart";

    virtual std::string programPath() const = 0;

    void SetUp() override
    {
        double realNow = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        clock = ManualClock::install(realNow);
        std::string image = (dir / "t_s.bmp").string();
        startProgram(0);
        ASSERT_TRUE(ready.isDictionary()) << "the cloud printed no ready line";
        auto endpoint = JVCloudEndpoint::fromDescription(ready);
        ASSERT_TRUE(endpoint) << endpoint.error().description();

        JarvoSmartCore::reset();
        JarvoSmartCore::setBundleId(kBundleId);
        JarvoSmartCore::setAppKey_imageData(CloudDemo::kAppKey, CloudDemo::kAppSecret,
            bytesFromString(testsupport::readFile(image)));
        auto env = JVEnvConfig::sharedInstance();
        env->reset();
        env->setAppKey(CloudDemo::kAppKey);
        env->setSecretKey(CloudDemo::kAppSecret);
        env->setBundleId(kBundleId);
        env->setAreaCode("AZ");
        JarvoSmartSDK::sharedInstance()->reset();
        endpoint->apply();
        JarvoUser::clearUserInfo();
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);

        bool signedIn = false;
        std::optional<NSError> refused;
        JarvoSmartUser::sharedInstance()->loginByEmail(CloudDemo::kCountryCode, CloudDemo::kEmail, CloudDemo::kPassword,
            [&] { signedIn = true; }, [&](const NSError& e) { refused = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return signedIn || refused; }, 60.0));
        ASSERT_TRUE(signedIn) << refused->description();

        bool listed = false;
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess([&](const auto&) { listed = true; }, [&](const NSError& e) { refused = e; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return listed || refused; }, 30.0));
        ASSERT_TRUE(listed) << refused->description();
        auto homes = JVHomeCacheService::sharedInstance()->getHomeList();
        ASSERT_FALSE(homes.empty());
        homeId = homes.front()->homeId();
        for (const auto& home : homes)
            if (home->name() == "Demo home")
                homeId = home->homeId();
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        ASSERT_TRUE(loadHomeDetail());
    }

    void TearDown() override
    {
        resume();
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 30.0);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        JarvoUser::clearUserInfo();
        JVSDKUserDefault::jvsdk_setUserDefault(Value(), JVTimeOffsetKey);
        NSRunLoop::runUntilIdle();
        program.reset();
        JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
        JarvoCertificateManager::sharedInstance()->resetServiceSettings();
        JarvoSmartSDK::sharedInstance()->reset();
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartCore::reset();
    }

    // Starts the program on its store, as the run command does; it keeps
    // its certificate between starts (--pin-certificates), so a start on
    // the same port is the same cloud to the app.
    void startProgram(int port)
    {
        std::string secret = (dir / "app-secret").string();
        testsupport::writeFile(secret, std::string(CloudDemo::kAppSecret) + "\n");
        program = std::make_unique<testsupport::ChildProgram>(std::vector<std::string> { programPath(), "--data-dir",
            (dir / "cloud").string(), "--port", std::to_string(port), "--pin-certificates", "--app-key",
            CloudDemo::kAppKey, "--app-secret-file", secret, "--bundle-id", kBundleId, "--security-image",
            (dir / "t_s.bmp").string() });
        ready = Value::fromJSON(program->firstLine(60000)).value_or(Value());
    }

    // Kills the program (SIGKILL, frozen or not) and starts it again on its
    // store and port.
    void restartProgram()
    {
        int port = int(ready["port"].intValue());
        frozen = false;
        program.reset();
        startProgram(port);
    }

    bool loadHomeDetail()
    {
        bool loaded = false, failed = false;
        JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { loaded = true; },
            [&](const NSError&) { failed = true; });
        NSRunLoop::runUntil([&] { return loaded || failed; }, 30.0);
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        return loaded;
    }

    // The cloud stops where it stands: connections open, nothing answered.
    // Its threads stop a moment after the signal, later on a busy machine,
    // and a request sent before they all have could still be answered: the
    // cloud is frozen once its stop is reported, and goes on once its
    // going on is. A program that ended instead fails the test.
    void freeze()
    {
        if (frozen || !program || program->pid() <= 0 || ::kill(program->pid(), SIGSTOP) != 0)
            return;
        ASSERT_TRUE(reported(WSTOPPED, CLD_STOPPED)) << "the cloud did not stop";
        frozen = true;
    }
    void resume()
    {
        if (!frozen || !program || program->pid() <= 0)
            return;
        frozen = false;
        if (::kill(program->pid(), SIGCONT) != 0)
            return;
        ASSERT_TRUE(reported(WCONTINUED, CLD_CONTINUED)) << "the cloud did not go on";
    }

    // Moves the app's clock past the time-out of every attempt under way
    // (an address attempt and its fallback by name), until `done`. Each move
    // waits until the queues have handed on what the last one ended (the
    // next attempt has armed its own time-out, or the failure has been
    // delivered) and each load has gone as far as the frozen cloud lets it
    // (its request sent), so on a slow machine no move falls between two
    // attempts, nor ends a request the transfer thread had yet to send. A
    // load that never gets that far fails the test: a move then could end
    // it before it was sent, and the test would check the wrong road.
    bool timeOutUntil(const std::function<bool()>& done, int attempts = 4)
    {
        for (int i = 0; i < attempts && !done(); ++i) {
            NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() > 0; }, 10.0);
            if (!untilSentAsFarAsItGoes()) {
                ADD_FAILURE() << "a load never came to wait on the frozen cloud (attempt " << i + 1 << ")";
                return false;
            }
            if (done())
                break;
            clock->advance(JarvoApi::kAttemptTimeout + 1);
            testsupport::settleQueues();
        }
        return done();
    }

    // The queues at rest and every load waiting on the cloud, at once; false
    // when that never came within the bound.
    [[nodiscard]] bool untilSentAsFarAsItGoes()
    {
        auto idle = [] { return WorkerActivity::tasksInHand() == 0 && URLLoadActivity::waitingOnPeers(); };
        return NSRunLoop::runUntil([&] { return idle() && NSRunLoop::runUntilIdle() == 0 && idle(); }, 10.0);
    }

    // Real time for the thawed cloud's answers, the clock moved between them.
    bool untilAnswered(const std::function<bool()>& done)
    {
        for (int i = 0; i < 600 && !done(); ++i) {
            NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 1.0);
            clock->advance(0.5);
            NSRunLoop::runUntilIdle();
        }
        return done();
    }

    // A text the cloud's store holds now (the first column of the first row
    // `sql` gives with `key` bound), read on the side from its file: a
    // request whose answer the app never got may still be at work in the
    // thawed cloud, and the app's own next read would race it.
    std::optional<std::string> stored(const char* sql, const std::string& key) const
    {
        sqlite3* db = nullptr;
        std::optional<std::string> text;
        std::string path = (dir / "cloud" / "cloud.sqlite").string();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                if (const unsigned char* column = sqlite3_column_text(statement, 0))
                    text = reinterpret_cast<const char*>(column);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return text;
    }
    std::string storedDeviceName(const std::string& devId) const
    {
        return stored("SELECT name FROM devices WHERE dev_id = ?", devId).value_or("");
    }
    std::string storedGroupName(const std::string& groupId) const
    {
        auto body = stored("SELECT body FROM documents WHERE kind = 'group' AND id = ?", groupId);
        return body ? Value::fromJSON(*body).value_or(Value())["name"].stringValue() : "";
    }
    // Until the thawed cloud's store shows `done`, in real time: the cloud
    // carries out what it held while the app's clock stands.
    bool untilStored(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30.0); }

    // Waits for the program's stop (CLD_STOPPED) or going on
    // (CLD_CONTINUED) and takes that report; an end is left for the
    // program's owner to reap.
    bool reported(int change, int code)
    {
        siginfo_t info {};
        auto wait = [&](int options) {
            info = {};
            int got = 0;
            while ((got = ::waitid(P_PID, id_t(program->pid()), &info, options)) < 0 && errno == EINTR) {
            }
            return got == 0;
        };
        if (!wait(change | WEXITED | WNOWAIT) || info.si_code != code)
            return false;
        return wait(change) && info.si_code == code;
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<testsupport::ChildProgram> program;
    Value ready;
    std::int64_t homeId { 0 };
    bool frozen { false };
};
