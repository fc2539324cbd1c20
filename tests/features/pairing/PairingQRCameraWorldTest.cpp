// The QR mode with the camera in another process: camsim's factory-fresh
// camera is shown the app's window as the user holds it up (a PNG of the
// screen), reads the code with its own decoder, joins the Wi-Fi, activates
// with the local cloud and goes online on mosquitto; the app's search
// finds it and the result lists it in the home. A screen without a code
// and a code whose token the cloud never gave pair nothing.
#include "tests/features/pairing/PairingScreenFixture.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVLinkModeQRCodeFactory.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"

namespace {

constexpr const char* kCamera = "qrworld01";
constexpr const char* kCameraProduct = "qr.camera";

class PairingQRCameraWorldTest : public PairingScreenFixture {
protected:
    void configureCloud(LocalCloudOptions& options) override { options.broker = brokers.brokerOptions; }

    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        broker = startCloudBroker(*cloud->brokerAccess(), brokers.dir / "run", brokers.brokerOptions.port);
        // The cloud hears devices come online only once it is on the broker itself.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->publisher()->isConnected(); }, 30)) << broker->log();
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(
            Value::dict({ { "id", kCameraProduct }, { "name", "Hall camera" }, { "category", "sp" } })));
        auto key = CloudPairingCalls::manufacture(*cloud, kCamera, kCameraProduct);
        ASSERT_TRUE(key);
        Value list = Value::array({ Value::dict({ { "uuid", kCamera }, { "productId", kCameraProduct }, { "factoryKey", *key },
            { "world", Value::array({ Value::dict({ { "ssid", kHomeSsid }, { "password", kHomePassword }, { "band", "2.4" } }) }) } }) });
        auto qrFile = screenDir.path() / "qr-cameras.json";
        testsupport::writeFile(qrFile, list.toJSON());
        camsim = std::make_unique<CamSimProcess>("[]",
            std::vector<std::string> { "--qr-cameras", qrFile.string(), "--cloud-url",
                "https://" + cloud->apiHost() + ":" + std::to_string(cloud->port()), "--cloud-ca", caFile.string(),
                "--mqtt-host", brokers.brokerOptions.address, "--mqtt-port", std::to_string(brokers.brokerOptions.port),
                "--mqtt-ca", caFile.string() });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        ASSERT_EQ(camsim->ready()["qrCameras"].toJSON(), Value::array({ kCamera }).toJSON());
        // The camera signs with the time of this test's cloud.
        ASSERT_FALSE(command(Value::dict({ { "qrClock", std::int64_t(clock->wallNow()) } }))["qrClock"].isNil());
    }

    void TearDown() override
    {
        camsim.reset();
        broker.reset();
        PairingScreenFixture::TearDown();
    }

    Value command(Value c) { return camsim->control("", std::move(c)); }

    Value cameraState()
    {
        Value states = command(Value::dict({ { "qrCameras", true } }))["qrCameras"];
        return states.arrayValue().empty() ? Value() : states[0];
    }

    // Holds the window up to the camera: its picture, as a file camsim reads.
    Value showScreen(const std::string& name)
    {
        auto file = screenDir.path() / name;
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(UITestDriver::saveScreenshot(file));
        return command(Value::dict({ { "screen", file.string() } }));
    }

    std::shared_ptr<JVLinkModeQRCodeFactory> flow()
    {
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeQRCodeFactory>(page->flow()) : nullptr;
    }

    // From the catalogue's product to the step that shows the code.
    void toTheCode()
    {
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(
            JVDeviceCategoryModel::fromJSON(product(kCameraProduct, "QR camera", { JVLinkModeQRCode })), false));
        settle();
        ASSERT_TRUE(flow());
        ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier)) << "past the prepare step";
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        ASSERT_TRUE(typeInto("input_wifi_password", kHomePassword));
        ASSERT_TRUE(tapId("add_device_confirm"));
        ASSERT_TRUE(until([&] { return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > asked; }));
        ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeQrcodeIntroduce; }));
        ASSERT_TRUE(tapId("activator_qr_intro_next"));
        ASSERT_EQ(flow()->currentStep(), JVAViewTypeQRCodePrepare);
    }

    bool cameraBecomes(const std::string& state)
    {
        return camsim->pump([&] { return cameraState()["state"].stringValue() == state; }, 60);
    }

    BrokerFolder brokers;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<CamSimProcess> camsim;
};

} // namespace

TEST_F(PairingQRCameraWorldTest, TheCameraReadsTheScreenAndTheResultListsItInTheHome)
{
    ASSERT_NO_FATAL_FAILURE(toTheCode());
    Value seen = showScreen("code.png");
    ASSERT_EQ(seen["screen"].stringValue(), "read") << seen.toJSON();
    EXPECT_EQ(seen["cameras"].toJSON(), Value::array({ kCamera }).toJSON());
    ASSERT_TRUE(cameraBecomes("online")) << cameraState().toJSON() << broker->log();
    std::string devId = CloudPairingCalls::deviceIdFor(kCamera);
    EXPECT_EQ(cameraState()["devId"].stringValue(), devId);
    EXPECT_EQ(camsim->reports("qr").back()["state"].stringValue(), "online") << "camsim tells its control peers";
    EXPECT_EQ(showScreen("again.png")["screen"].stringValue(), "seen") << "one code is read once";

    ASSERT_TRUE(tapId("activator_qr_next"));
    ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    ASSERT_EQ(flow()->successView()->dataArr().size(), 1u);
    EXPECT_EQ(flow()->successView()->dataArr()[0].devId, devId);
    EXPECT_TRUE(until([&] { return shows("Hall camera"); }, 5)) << "the result names the camera";
    auto stored = cloud->store().device(devId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return cloud->store().device(devId)->online; }, 20))
        << "the cloud heard the camera on the broker";
}

TEST_F(PairingQRCameraWorldTest, AScreenWithoutACodeOrACodeTheCloudNeverGavePairsNothing)
{
    // The Wi-Fi step shows no code yet.
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(
        JVDeviceCategoryModel::fromJSON(product(kCameraProduct, "QR camera", { JVLinkModeQRCode })), false));
    settle();
    EXPECT_EQ(showScreen("wifi.png")["screen"].stringValue(), "no code");
    EXPECT_EQ(cameraState()["state"].stringValue(), "waiting");

    // Codes drawn as the app draws them, with tokens of the wrong shape and of no run.
    struct Case {
        const char* name;
        const char* token;
        const char* verdict;
    } cases[] = { { "a token of the wrong shape", "AYshort", "no configuration" },
        { "a token the cloud never gave", "AYnotmine1qwer", "read" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Value::dict({ { "s", kHomeSsid }, { "p", kHomePassword }, { "t", c.token } }).toJSON();
        cv::Mat modules;
        cv::QRCodeEncoder::create()->encode(text, modules);
        cv::Mat code;
        cv::resize(modules, code, cv::Size(modules.cols * 6, modules.rows * 6), 0, 0, cv::INTER_NEAREST);
        cv::Mat screen(667, 375, CV_8UC1, cv::Scalar(255));
        code.copyTo(screen(cv::Rect((375 - code.cols) / 2, 200, code.cols, code.rows)));
        auto file = screenDir.path() / (std::string(c.token) + ".png");
        ASSERT_TRUE(cv::imwrite(file.string(), screen));
        EXPECT_EQ(command(Value::dict({ { "screen", file.string() } }))["screen"].stringValue(), c.verdict);
    }
    ASSERT_TRUE(cameraBecomes("refused")) << cameraState().toJSON();
    EXPECT_EQ(cameraState()["failure"].stringValue(), "TOKEN_INVALID");
    EXPECT_FALSE(cloud->store().device(CloudPairingCalls::deviceIdFor(kCamera))) << "no device was made";
}
