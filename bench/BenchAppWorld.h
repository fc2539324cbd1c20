#pragma once
// The world an app benchmark launches the app program (kalvorsmart, built
// with the benchmarks) into: the local cloud as the run command starts it
// (the bundle's app, its security image, the demo account and its panels,
// no voice tip),
// its mosquitto, and the cloud's ready line the app reads with --cloud.
// The home may be grown first (plugs and groups of them). signIn() plays
// the guide's sign-in once; later launches start signed in.
// JV_BENCH_APP=PATH launches that program instead of the app built beside
// the benchmark. Main thread only; header-only.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchChildProcess.h"
#include "bench/BenchDemoPlugs.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudValueAddedCalls.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/devicesim/DeviceSimBroker.h"

namespace benchapp {

namespace fs = std::filesystem;

inline fs::path appProgram()
{
    const char* other = std::getenv("JV_BENCH_APP");
    return other && *other ? fs::path(other) : fs::path(KALVORSMART_PATH);
}

inline fs::path sourceDir()
{
    return JV_BENCH_SOURCE_DIR;
}

struct Growth {
    int devices { 0 };
    int groups { 0 };
};

struct AppWorld {
    testsupport::TempDir dir;
    std::unique_ptr<LocalCloud> cloud;
    std::unique_ptr<DeviceSimBroker> broker;
    fs::path ready;
    std::string error;

    explicit AppWorld(Growth growth = {})
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        if (startCloud() && (growth.devices == 0 || growHome(growth)) && startBroker())
            writeReady();
    }

    ~AppWorld()
    {
        broker.reset();
        if (cloud)
            cloud->stop();
    }

    bool fail(std::string why)
    {
        error = std::move(why);
        return false;
    }

    fs::path dataRoot() const { return dir / "app"; }
    fs::path appLog() const { return dir / "app.log"; }
    // The end of what the app wrote on standard error, for a failure's message.
    std::string appLogTail() const
    {
        std::ifstream in(appLog(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
    }

    bool startCloud()
    {
        // As the run command's cloud: every connection closed after its reply.
        LocalCloudOptions options;
        CloudBrokerOptions brokerOptions;
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
        cloud = std::make_unique<LocalCloud>(options);
        if (!cloud->start())
            return fail("the local cloud did not start");
        std::ifstream in(sourceDir() / "app" / "bundle" / "t_s.bmp", std::ios::binary);
        Bytes bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto secret = CloudSecurityImage::read(bmp, CloudDemo::kAppKey);
        if (!secret || !cloud->registerApp(CloudApp { CloudDemo::kAppKey, CloudDemo::kAppSecret, CloudDemo::kBundleId, *secret }))
            return fail("the bundle's app could not be registered");
        if (!CloudDemo::seed(*cloud))
            return fail("the demo account could not be seeded");
        if (!CloudDemo::publishPanels(*cloud, (sourceDir() / "tools" / "cloud" / "bundles").string()))
            return fail("the demo panels could not be published");
        // As the run command leaves it: no voice-assistant tip over the tab.
        if (!CloudValueAddedCalls::offerSkillTip(*cloud, false))
            return fail("the voice tip could not be turned off");
        return true;
    }

    // The demo home with plugs up to `devices`, and `groups` groups of them.
    bool growHome(Growth growth)
    {
        auto lamp = cloud->store().device("demo-lamp-0001");
        if (!lamp)
            return fail("the demo lamp is missing");
        std::int64_t homeId = lamp->homeId;
        // Ids after the demo's own, so the demo devices keep their places.
        auto plugs = benchplugs::putDemoPlugs(cloud->store(), homeId, int(cloud->store().devices(homeId).size()),
            growth.devices, "plug-");
        if (!plugs)
            return fail("a plug could not be stored");
        CloudHomeStore homes(cloud->store());
        for (int g = 0; g < growth.groups; ++g) {
            Value members = Value::array();
            for (std::size_t i = std::size_t(g); i < plugs->size(); i += std::size_t(growth.groups))
                members.append((*plugs)[i]);
            if (!homes.createGroup(Value::dict({ { "name", "Plugs " + std::to_string(g) }, { "productId", "demo.plug" },
                    { "homeId", homeId }, { "devIds", members }, { "type", 0 } })))
                return fail("a group could not be stored");
        }
        return true;
    }

    bool startBroker()
    {
        DeviceSimBroker::Options options;
        options.workDir = dir / "broker-run";
        options.configFile = cloud->brokerAccess()->configFile();
        options.port = cloud->brokerAccess()->options().port;
        broker = std::make_unique<DeviceSimBroker>(options);
        if (auto started = broker->start(); !started)
            return fail("mosquitto: " + started.error().description());
        return true;
    }

    // The cloud's ready line, as the app reads it with --cloud.
    bool writeReady()
    {
        fs::path ca = dir / "cloud-ca.pem";
        testsupport::writeFile(ca, cloud->caCertificatePem());
        Value line = Value::dict({ { "port", int(cloud->port()) }, { "apiUrl", cloud->apiUrl() },
            { "address", "127.0.0.1" }, { "caFile", ca.string() },
            { "mqttPort", int(cloud->brokerAccess()->options().port) } });
        ready = dir / "ready.json";
        testsupport::writeFile(ready, line.toJSON());
        return true;
    }

    std::vector<std::string> appArguments(std::vector<std::string> more) const
    {
        std::vector<std::string> args { appProgram().string(), "--bundle", (sourceDir() / "app" / "bundle").string(),
            "--data-root", dataRoot().string(), "--cloud", ready.string(), "--headless" };
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The guide's sign-in, by a journey, ending once `firstTile` shows.
    bool signIn(const std::string& firstTile)
    {
        fs::path journey = dir / "sign-in.json";
        testsupport::writeFile(journey, R"({"steps": [
            {"waitFor": "start_login", "timeout": 30}, {"tap": "start_login"},
            {"waitFor": "login_account", "timeout": 10}, {"tap": "login_account"}, {"type": "demo@kalvor.test"},
            {"tap": "login_pw"}, {"type": "kalvor-demo"}, {"tap": "login_login"},
            {"waitFor": ")" + firstTile + R"(", "timeout": 60}]})");
        benchchild::ChildProcess app(appArguments({ "--drive", journey.string() }), benchchild::Output::Discard, appLog());
        auto status = app.wait();
        if (!status || *status != 0)
            return fail("the sign-in journey failed:\n" + appLogTail());
        return true;
    }
};

} // namespace benchapp
