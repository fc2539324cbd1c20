// A factory-fresh proprietary mesh gateway paired from the nearby page, as
// a user pairs it: the radar finds it on the air beside its home's mesh,
// Next asks for the Wi-Fi, and the gateway is paired into the mesh, takes
// the Wi-Fi over the mesh link with its node's token (meshnode prints what
// it heard; its Wi-Fi half, a pairing device of devicesim, joins with it
// as the world's pairingsim does), comes online and is shown on the add
// page, bound in the home. The Bluetooth flow's list hands a chosen
// gateway the phone's Wi-Fi and its saved password the same way.

#include "tests/features/pairing/bleflow/BleFlowFixture.h"

#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/search/JVASActivatorMeshServices.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "tools/cloud/CloudHomeStore.h"
#include "features/pairing/flow/JVAActivatorSearchDeviceView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/activator/JVSavedWifiPasswords.h"

namespace bleflowmesh {
const char* meshNodeProgram();
}

namespace {

constexpr const char* kGatewayProduct = "meshgw01";

class BleFlowNearbyMeshGateway : public BleFlowFixture {
protected:
    void SetUp() override
    {
        BleFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto environment = JVSearchActivatorEnvironment::current();
        environment.isOnWifi = [] { return true; };
        JVSearchActivatorEnvironment::install(environment);
        JVBLEMeshKit::start();
        JVBLEMeshManager::sharedInstance()->reset();
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", kGatewayProduct },
            { "name", "Mesh gateway" }, { "schemaInfo", Value::dict({ { "schema", "[]" } }) } })));
        std::optional<std::shared_ptr<JarvoSmartBleMeshModel>> made;
        JarvoSmartBleMesh::createBleMeshWithMeshName("KalvorNet", homeId,
            [&](const std::shared_ptr<JarvoSmartBleMeshModel>& m) { made = m; }, [&](const NSError&) { made = nullptr; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return made.has_value(); }, 20.0));
        ASSERT_TRUE(*made);
        meshModel = *made;
        JVCurrentMesh::setMeshModel(meshModel);
        JVHomeCacheService::sharedInstance()->updateMeshModel(meshModel);
    }

    void TearDown() override
    {
        if (radar)
            radar->searchStop(true);
        radar.reset();
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
        JarvoSmartActivator::sharedInstance()->reset();
        JVBLEMeshManager::sharedInstance()->reset();
        JVBLEMeshManager::sharedInstance()->setDelegate({});
        NSRunLoop::runUntilIdle();
        meshNodes.reset();
        JVCurrentMesh::setMeshModel(nullptr);
        JVBLEMeshContext::sharedInstance()->reset();
        BleFlowFixture::TearDown();
    }

    // One meshnode program on the air playing a fresh gateway.
    void addGateway(const std::string& uuid, std::uint32_t mac)
    {
        char macText[16];
        std::snprintf(macText, sizeof macText, "%08x", mac);
        Value record = Value::dict({ { "uuid", uuid }, { "productId", kGatewayProduct }, { "mac", macText },
            { "type", int(JVASActivatorBleMeshService::kGatewayType) }, { "authKey", "key-" + uuid },
            { "refuseAddress", false } });
        meshNodes = std::make_unique<bleairtest::ChildProgram>(std::vector<std::string> { bleflowmesh::meshNodeProgram(),
            "--air", std::to_string(world->port()), "--node", record.toJSON() });
        meshNodes->firstLine();
    }

    std::shared_ptr<JVNearbyDeviceAddViewController> addPage()
    {
        return std::dynamic_pointer_cast<JVNearbyDeviceAddViewController>(nav->topViewController());
    }

    std::shared_ptr<JarvoSmartBleMeshModel> meshModel;
    std::unique_ptr<bleairtest::ChildProgram> meshNodes;
    std::shared_ptr<JVNearbyDeviceRadarViewController> radar;
};

} // namespace

TEST_F(BleFlowNearbyMeshGateway, AFreshGatewayFoundNearbyJoinsTheWifiAndLandsInTheHome)
{
    addGateway("gwnear01", 0xAB000031);
    auto factoryKey = CloudPairingCalls::manufacture(*cloud, "gwnear01", kGatewayProduct);
    ASSERT_TRUE(factoryKey);
    auto wifiHalf = deviceOptions("gwnear01");
    wifiHalf.productId = kGatewayProduct;
    wifiHalf.factoryKey = *factoryKey;
    wifiHalf.ez = false;
    DeviceSimPairingDevice gateway(wifiHalf);

    radar = std::make_shared<JVNearbyDeviceRadarViewController>();
    radar->setIsShow(true);
    nav->pushViewController(radar, false);
    settle();
    ASSERT_TRUE(radar->activatorType() & JVASActivatorBleMesh);
    ASSERT_TRUE(waitFor([&] { return radar->badgeCount() == 1; }, 30)) << "the gateway is on the air";
    ASSERT_EQ(radar->allDeviceArr().size(), 1u);
    EXPECT_EQ(radar->allDeviceArr()[0]->deviceModelType, JVActivatorKindBleMeshWifi);
    EXPECT_TRUE(showsId("search_list"));
    EXPECT_TRUE(shows("Mesh gateway")) << "named after its product";

    ASSERT_TRUE(tapId("search_next"));
    ASSERT_TRUE(waitFor([&] { return showsId("nearby_wifi_password"); }, 10)) << "a gateway asks for the Wi-Fi";
    // The kit reads the phone's network on a worker; a user types the
    // password once the card names it (a late name would also clear what
    // was typed, and a confirm without one pairs nothing).
    ASSERT_TRUE(waitFor([&] {
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("nearby_wifi_ssid"));
        return field && field->text() == kHomeSsid;
    }, 10)) << "the card names the home's Wi-Fi";
    ASSERT_TRUE(typeInto("nearby_wifi_password", kHomePassword));
    ASSERT_TRUE(tapId("nearby_wifi_confirm"));

    // What the gateway heard over the mesh link goes to its Wi-Fi half.
    std::string line;
    ASSERT_TRUE(waitFor([&] {
        line = meshNodes->readyLine();
        return !line.empty();
    }, 60)) << "the gateway hears the Wi-Fi; on screen then:\n" << UITestDriver::viewDump();
    ASSERT_EQ(line.rfind("meshnode wifi gwnear01 ", 0), 0u) << line;
    auto heard = Value::fromJSON(line.substr(line.find('{')));
    ASSERT_TRUE(heard);
    EXPECT_EQ((*heard)["ssid"].stringValue(), kHomeSsid);
    EXPECT_EQ((*heard)["password"].stringValue(), kHomePassword);
    gateway.hear((*heard)["ssid"].stringValue(), (*heard)["password"].stringValue(), (*heard)["token"].stringValue());
    ASSERT_EQ(gateway.state(), DeviceSimPairingDevice::State::Activated) << gateway.failure();

    ASSERT_TRUE(waitFor([&] { return addPage() != nullptr; }, 60)) << "online, the gateway is shown to be named";
    settle();
    std::string devId = gateway.devId();
    EXPECT_TRUE(showsId("nearby_add_name_" + devId));
    auto stored = cloud->store().device(devId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId) << "in the home";
    EXPECT_EQ(CloudHomeStore(cloud->store()).deviceExtras(devId)["meshGatewayOf"].stringValue(), meshModel->meshId())
        << "as the gateway of the home's mesh";
}

// The Bluetooth flow's own road for a mesh gateway: the row takes the
// phone's network and the password saved for it (none off Wi-Fi), the
// Wi-Fi step follows the gateway joining the mesh, and a search that ends
// with nothing activated shows the common failure alert of the mode.
TEST_F(BleFlowNearbyMeshGateway, TheBluetoothFlowHandsAChosenGatewayThePhonesWifiAndItsSavedPassword)
{
    struct Case {
        const char* name;
        bool onWifi;
    } cases[] = { { "on the home's Wi-Fi", true }, { "off Wi-Fi", false } };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string uuid = "gwflow0" + std::to_string(++n);
        addGateway(uuid, 0xAB000040 + n);
        ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, "saved-for-home"));
        network->setState(NetworkState::viaWiFi(homeWifi()));
        auto flow = openBluetoothProduct();
        ASSERT_TRUE(flow);
        settle();
        ASSERT_TRUE(tapId("light_confirm"));
        ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeScanAddDevice && flow->scanAddDView()
            && !flow->scanAddDView()->rows().empty(); }, 30)) << UITestDriver::viewDump();
        const auto& row = flow->scanAddDView()->rows().front();
        ASSERT_EQ(row.type, JVActivatorKindBleMeshWifi);
        auto chosen = row.devices.front();
        if (!c.onWifi)
            network->setState(NetworkState::viaWWAN());
        settle();
        auto cell = flow->scanAddDView()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(tapId(cell->accessibilityIdentifier()));
        EXPECT_EQ(chosen->ssid, c.onWifi ? kHomeSsid : "");
        EXPECT_EQ(chosen->password, c.onWifi ? "saved-for-home" : "");
        if (!c.onWifi) {
            nav->popToRootViewControllerAnimated(false);
            settle();
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeWiFiPassword; }, 60))
            << "joined the mesh, the gateway asks for the Wi-Fi; on screen:\n" << UITestDriver::viewDump();
        ASSERT_TRUE(tapId("add_device_confirm"));
        ASSERT_TRUE(waitFor([&] { return flow->currentStep() == JVAViewTypeSearchDevice; }, 10));
        // No Wi-Fi half answers: the search runs out.
        ASSERT_TRUE(waitFor([&] { return showsId("jv_ez_status_failed_know") || shows(jv_localized("jv_ez_status_failed_know")); },
            JVAActivatorSearchDeviceView::kCountdown + 30, 0.5));
        EXPECT_TRUE(shows(jv_localized("jv_ez_status_failed"))) << "the mode's common failure alert";
        EXPECT_EQ(flow->endings(), 1);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}
