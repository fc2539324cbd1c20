// The mesh search services' own rules, fed with the mesh managers'
// callbacks: the gateway test, retry or help by error code, one row per
// node, a retried node that fails again, the finish of a run with and
// without an added node, and what the card is told. The services against
// the simulated air are in tests/sdk/activator/mesh.

#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Dispatch.h"
#include "sdk/activator/search/JVASActivatorMeshServices.h"

namespace {

class MeshRunCard : public JVMeshActivateViewing {
public:
    void setOriginalDevices(const JVActivatorDeviceModels& entries) override { original = entries; }
    void showActivatoredDevice(const JVActivatorDeviceModelPtr& entry) override { rows.push_back(entry); }
    void reloadView(const JVActivatorDeviceModels& entries) override
    {
        rows = entries;
        ++reloads;
    }
    void show() override { ++shows; }
    JVActivatorDeviceModels original, rows;
    int reloads { 0 }, shows { 0 };
};

class MeshRunCaller : public JVSearchActivatorDelegate {
public:
    bool respondsTo(JVSearchActivatorOp op) const override { return op != JVSearchActivatorOp::DidReceiveDevice || custom; }
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override { found.push_back(entry); }
    void searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModelPtr& entry,
        const std::optional<NSError>& error) override
    {
        one.push_back({ entry, error });
    }
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol*, const JVActivatorDeviceModels& entries,
        const std::optional<NSError>&) override
    {
        results.push_back(entries);
    }
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels&) override
    {
        actions.push_back(action);
    }
    bool custom { false };
    JVActivatorDeviceModels found;
    std::vector<std::pair<JVActivatorDeviceModelPtr, std::optional<NSError>>> one;
    std::vector<JVActivatorDeviceModels> results;
    std::vector<std::uint64_t> actions;
};

std::shared_ptr<JVBleMeshDeviceModel> meshRunNode(std::uint32_t mac, std::uint32_t type = 1, std::string vendor = "000000")
{
    auto node = std::make_shared<JVBleMeshDeviceModel>();
    node->mac = mac;
    node->type = type;
    node->vendorInfo = std::move(vendor);
    node->productId = "meshlt01";
    node->name = kBLEMeshUnpairedName;
    return node;
}

JVActivatorDeviceModelPtr meshRunGroup(const std::vector<std::shared_ptr<JVBleMeshDeviceModel>>& nodes)
{
    JVActivatorDeviceModelPtr head;
    for (const auto& node : nodes) {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindBleMesh;
        entry->activatorType = JVASActivatorBleMesh;
        entry->bleMeshDeviceModel = node;
        if (!head) {
            head = entry;
            head->isGroupHead = true;
        } else {
            head->deviceLists.push_back(entry);
        }
    }
    return head;
}

class MeshSearchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        JVSearchActivatorEnvironment environment;
        environment.meshActivateView = [this](std::weak_ptr<JVASBleMeshActivateViewDelegate>) { return card; };
        environment.currentHomeId = [] { return std::int64_t(0); };
        JVSearchActivatorEnvironment::install(environment);
        service = std::make_shared<JVASActivatorBleMeshService>();
        service->setDelegate(caller);
        service->setProductLookup([](const std::string&, const std::string&, auto done) {
            done(JVDeviceConfigInfo { .name = "Mesh light", .icon = "", .gwId = "", .productId = "meshlt01" });
        });
    }
    void TearDown() override
    {
        service.reset();
        NSRunLoop::runUntilIdle();
        JVSearchActivatorEnvironment::reset();
    }
    // Two of three scanned nodes are chosen; the card opens on them.
    void chooseTwo()
    {
        for (auto& node : nodes)
            service->didScanDevice(node);
        NSRunLoop::runUntilIdle();
        service->startConfig({ meshRunGroup({ nodes[0], nodes[1] }) });
    }

    std::shared_ptr<MeshRunCard> card = std::make_shared<MeshRunCard>();
    std::shared_ptr<MeshRunCaller> caller = std::make_shared<MeshRunCaller>();
    std::shared_ptr<JVASActivatorBleMeshService> service;
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> nodes { meshRunNode(0xAA000001), meshRunNode(0xAA000002),
        meshRunNode(0xAA000003) };
};

} // namespace

TEST(MeshSearchRules, GatewayTestByTypeOrTheVendorInformationsBit3)
{
    struct Case {
        std::uint32_t type;
        const char* vendor;
        bool gateway;
    } cases[] = {
        { 0x0108, "000000", true }, { 1, "08", true }, { 1, "0F0000", true }, { 1, "07ffff", false },
        { 1, "10", false }, { 1, "", false }, { 0x0109, "00", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVASActivatorBleMeshService::isGateway(*meshRunNode(1, c.type, c.vendor)), c.gateway)
            << c.type << " " << c.vendor;
}

TEST(MeshSearchRules, RetryOnlyForLoginAuthKeyTimeoutAndNodeIdSteps)
{
    for (long code : { 3090, 3091, 3092, 4010, 4011, 3094, 3095, 4012 })
        EXPECT_EQ(JVASActivatorMeshRunService::retryStatusOfCode(code), JVActivatorStatusRetry) << code;
    for (long code : { 3093, 3096, 3097, 4013, 3099, 1501, 0 })
        EXPECT_EQ(JVASActivatorMeshRunService::retryStatusOfCode(code), JVActivatorStatusFailed) << code;
}

TEST_F(MeshSearchRun, ANodeScannedTwiceIsListedAndReportedOnce)
{
    auto gateway = meshRunNode(0xBB000001, 0x0108);
    for (int round = 0; round < 2; ++round) {
        service->didScanDevice(nodes[0]);
        service->didScanDevice(gateway);
    }
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->found.size(), 2u);
    EXPECT_EQ(service->scannedEntries().size(), 1u);
    EXPECT_EQ(service->meshGatewayLists().size(), 1u);
    std::map<std::uint64_t, int> kinds;
    for (const auto& e : caller->found)
        kinds[e->deviceModelType]++;
    EXPECT_EQ(kinds[JVActivatorKindBleMesh], 1);
    EXPECT_EQ(kinds[JVActivatorKindBleMeshWifi], 1);
}

TEST_F(MeshSearchRun, ResultsFillTheCardARetriedNodeThatFailsAgainGetsHelp)
{
    chooseTwo();
    EXPECT_EQ(card->shows, 1);
    ASSERT_EQ(card->original.size(), 2u) << "the card counts the chosen nodes";
    service->didActiveSubDevice(nodes[0], "dev-a");
    service->didFailToActiveDevice(nodes[1], NSError("Mesh", 4011, "auth key timed out"));
    ASSERT_EQ(card->rows.size(), 2u);
    EXPECT_EQ(card->rows[0]->deviceStatus, JVActivatorStatusAdded);
    EXPECT_EQ(card->rows[0]->deviceModel->devId(), "dev-a");
    EXPECT_EQ(card->rows[1]->deviceStatus, JVActivatorStatusRetry);
    // The retry fails again: the same row now offers help.
    service->configDeivce(card->rows[1]);
    service->didFailToActiveDevice(nodes[1], NSError("Mesh", 4011, "auth key timed out"));
    ASSERT_EQ(card->rows.size(), 2u);
    EXPECT_EQ(card->reloads, 1);
    EXPECT_EQ(card->rows[1]->deviceStatus, JVActivatorStatusFailed);
    EXPECT_EQ(service->finishedEntries().size(), 2u);
}

TEST_F(MeshSearchRun, ARetriedNodeThatIsAddedTurnsItsRowAdded)
{
    chooseTwo();
    service->didFailToActiveDevice(nodes[0], NSError("Mesh", 3090, "login"));
    service->configDeivce(card->rows[0]);
    service->didActiveSubDevice(nodes[0], "dev-a");
    ASSERT_EQ(card->rows.size(), 1u);
    EXPECT_EQ(card->rows[0]->deviceStatus, JVActivatorStatusAdded);
    EXPECT_EQ(card->rows[0]->deviceModel->devId(), "dev-a");
}

TEST_F(MeshSearchRun, FinishingWithANodeAddedReportsTheWholeListOnce)
{
    chooseTwo();
    service->didActiveSubDevice(nodes[0], "dev-a");
    service->didFailToActiveDevice(nodes[1], NSError("Mesh", 3093, "refused"));
    service->finishAction();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->results.size(), 1u);
    EXPECT_EQ(caller->results[0].size(), 2u) << "failures go with the added node";
    EXPECT_TRUE(service->hasActivated());
}

TEST_F(MeshSearchRun, FinishingWithoutAnAddedNodeKeepsEveryScannedNodeForARetry)
{
    chooseTwo();
    service->didFailToActiveDevice(nodes[1], NSError("Mesh", 3093, "refused"));
    service->finishAction();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(caller->results.empty()) << "nothing is reported";
    ASSERT_EQ(service->finishedEntries().size(), 3u);
    EXPECT_EQ(service->finishedEntries()[0]->deviceStatus, JVActivatorStatusFailed);
    EXPECT_EQ(service->finishedEntries()[1]->deviceStatus, JVActivatorStatusRetry);
    EXPECT_EQ(service->finishedEntries()[2]->deviceStatus, JVActivatorStatusRetry);
    // Opening the card again shows the stored rows; no new batch.
    service->startConfig({ meshRunGroup({ nodes[0] }) });
    EXPECT_EQ(card->rows.size(), 3u);
    EXPECT_EQ(card->reloads, 1);
}

TEST_F(MeshSearchRun, ACallerWithItsOwnUIHearsEachResultAndNoCardOpens)
{
    caller->custom = true;
    service->setIsCustomUI(true);
    for (auto& node : nodes)
        service->didScanDevice(node);
    service->startConfig({ meshRunGroup({ nodes[0] }) });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(caller->actions, std::vector<std::uint64_t> { JVSearchActionCustomMesh });
    service->didFailToActiveDevice(nodes[0], NSError("Mesh", 3090, "login"));
    service->didActiveSubDevice(nodes[0], "dev-a");
    EXPECT_EQ(card->shows, 0);
    EXPECT_TRUE(card->rows.empty());
    ASSERT_EQ(caller->one.size(), 2u);
    ASSERT_TRUE(caller->one[0].second);
    EXPECT_EQ(caller->one[0].second->code(), 3090);
    EXPECT_FALSE(caller->one[1].second);
    EXPECT_EQ(service->finishedEntries().size(), 2u) << "a success after a failure is a second entry";
}

TEST_F(MeshSearchRun, AChosenGatewayAsksForWifiFirst)
{
    auto gateway = meshRunNode(0xBB000001, 0x0108);
    service->didScanDevice(gateway);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(caller->found.size(), 1u);
    service->startConfig({ caller->found[0] });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(caller->actions, std::vector<std::uint64_t> { JVSearchActionNeedWifi });
    EXPECT_EQ(card->shows, 0);
}

TEST_F(MeshSearchRun, ASigRunWithoutAHomeMeshEndsEachNodeFailedWithHelp)
{
    auto sig = std::make_shared<JVASActivatorSigMeshService>();
    sig->setDelegate(caller);
    JarvoSmartSIGMeshDiscoverDeviceInfo info;
    info.mac = "dc234d0000d1";
    info.productId = "sigl0001";
    info.provisionType = 1;
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = JVActivatorKindSigMesh;
    entry->activatorType = JVASActivatorSigMesh;
    entry->sigMeshDeviceModel = info;
    sig->startConfig({ entry });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !card->rows.empty(); }, 5.0));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(card->rows.size(), 1u);
    EXPECT_EQ(card->rows[0]->deviceStatus, JVActivatorStatusFailed);
    sig->stopConfig(JVASActivatorSigMesh, {}, false);
}
