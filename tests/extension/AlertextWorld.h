#pragma once
// The notification extension as the system runs it: the local cloud with the
// demo app of app/bundle (its key, secret and security image), an account
// signed in by "the app" (this process, which shares the data root and the
// app group with the extension), and `alertext` started as a program for
// one push. The clock stands at the real time: the program's requests carry
// it and the cloud checks them against its own.

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "foundation/sdk/JVSDKUserDefault.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/session/JarvoUser.h"
#include "tools/cloud/CloudPushCalls.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/LocalCloud.h"

class AlertextWorld {
public:
    static constexpr const char* kGroup = "group.com.kalvor.smart";
    static constexpr const char* kUid = "uid-alertext";

    struct Run {
        int exitCode { -1 };
        std::string out;
    };

    // `sourceDir`: the repository; `alertext`: the program; `folder`: where
    // the cloud file and payloads go.
    AlertextWorld(std::filesystem::path sourceDir, std::string alertext, std::filesystem::path folder)
        : m_source(std::move(sourceDir)), m_alertext(std::move(alertext)), m_folder(std::move(folder))
    {
    }

    std::string start()
    {
        clock = ManualClock::install(double(std::time(nullptr)));
        auto config = readJSON(m_source / "app/bundle/custom.json");
        appKey = config["appEncryptKeyProd"].stringValue();
        std::string secret = config["appEncryptSecretProd"].stringValue();
        std::string bundleId = config["packageName"].stringValue();
        std::ifstream in(m_source / "app/bundle/t_s.bmp", std::ios::binary);
        Bytes bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto imageSecret = CloudSecurityImage::read(bmp, appKey);
        if (!imageSecret)
            return "the bundle's security image is not the demo app's";
        cloud = std::make_unique<LocalCloud>();
        if (auto started = cloud->start(); !started)
            return started.error().message();
        if (auto registered = cloud->registerApp(CloudApp { appKey, secret, bundleId, *imageSecret }); !registered)
            return registered.error().message();

        JarvoSmartCore::reset();
        JarvoSmartCore::setBundleId(bundleId);
        JarvoSmartCore::setAppKey_imageData(appKey, secret, bmp);
        auto env = JVEnvConfig::sharedInstance();
        env->reset();
        env->setAppKey(appKey);
        env->setSecretKey(secret);
        env->setBundleId(bundleId);
        env->setBaseApiUrl(cloud->apiUrl());
        env->setAreaCode("EU");
        auto sdk = JarvoSmartSDK::sharedInstance();
        sdk->reset();
        sdk->setAppGroupId(kGroup);
        sdk->setAdditionalTrustedCertificatesPEM(cloud->caCertificatePem());
        sdk->setHostAddressOverrides(cloud->hostAddressOverrides());
        (void)sdk->uuid();
        UNUserNotificationCenter::setSharedContainerGroup(kGroup);

        std::ofstream(m_folder / "cloud-ca.pem") << cloud->caCertificatePem();
        std::ofstream(m_folder / "cloud.json") << Value::dict({ { "apiUrl", cloud->apiUrl() }, { "address", "127.0.0.1" },
            { "port", std::int64_t(cloud->port()) }, { "caFile", (m_folder / "cloud-ca.pem").string() } }).toJSON();

        CloudAccount account;
        account.uid = kUid;
        account.username = "alertext@example.com";
        account.regionCode = "EU";
        auto created = cloud->createAccount(account, "password");
        auto session = created ? cloud->openSession(kUid, appKey) : Result<CloudSession>(std::unexpected(created.error()));
        if (!session)
            return session.error().message();
        // As the app does at sign-in: the record reaches the app group too.
        JarvoUser::resetWithUserInfo(cloud->loginResult(*created, *session), 6);
        cloud->pushes().registerToken(kUid, sdk->uuid().value_or("phone"), "token-alertext");
        return {};
    }

    // The shared notification list, emptied; nullptr when it did not empty.
    std::shared_ptr<UNUserNotificationCenter> emptyList()
    {
        auto centre = UNUserNotificationCenter::currentNotificationCenter();
        centre->removeAllDeliveredNotifications();
        return NSRunLoop::runUntil([&] { return centre->deliveredNow().empty(); }, 10) ? centre : nullptr;
    }

    void stop()
    {
        JarvoUser::clearUserInfo();
        NSRunLoop::runUntilIdle();
        if (cloud)
            cloud->stop();
        UNUserNotificationCenter::setSharedContainerGroup("");
        JarvoSmartSDK::sharedInstance()->reset();
        JVEnvConfig::sharedInstance()->reset();
        JarvoSmartCore::reset();
        JarvoSmartHTTPDNS::sharedInstance()->resetServiceSettings();
    }

    Value push(const std::string& id, const std::string& title)
    {
        auto sent = cloud->pushes().pushMessage(kUid, Value::dict({ { "id", id }, { "msgType", 1 },
            { "msgTypeContent", title }, { "msgContent", "at the door" }, { "time", std::int64_t(clock->wallNow()) } }));
        return sent.empty() ? Value() : sent.front().payload;
    }

    Run runAlertext(const Value& payload, const std::string& requestId = "request-1")
    {
        auto file = m_folder / ("payload-" + requestId + ".json");
        std::ofstream(file) << payload.toJSON();
        return runAlertextWith({ "--request-id", requestId, file.string() });
    }

    // The program with the bundle, data root and cloud options, then `arguments`, run in the folder.
    Run runAlertextWith(const std::vector<std::string>& arguments)
    {
        std::string command = "cd '" + m_folder.string() + "' && '" + m_alertext + "' --bundle '"
            + (m_source / "app/bundle/PlugIns/alertext.appex").string() + "' --data-root '"
            + ProcessInfo::processInfo()->dataRoot() + "' --cloud '" + (m_folder / "cloud.json").string() + "'";
        for (const auto& argument : arguments)
            command += " '" + argument + "'";
        command += " 2>'" + (m_folder / "alertext.err").string() + "'";
        Run run;
        // The cloud answers on its own threads while this one waits.
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            run.out.append(buffer, n);
        int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string errors() const
    {
        std::ifstream in(m_folder / "alertext.err");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<LocalCloud> cloud;
    std::shared_ptr<ManualClock> clock;
    std::string appKey;

private:
    static Value readJSON(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        auto parsed = Value::fromJSON(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        return parsed ? *parsed : Value();
    }

    std::filesystem::path m_source;
    std::string m_alertext;
    std::filesystem::path m_folder;
};
