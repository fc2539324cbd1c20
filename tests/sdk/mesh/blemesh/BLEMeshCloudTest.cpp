// The mesh cloud API and the mesh object's cloud operations against the
// local cloud: making a mesh, allocating, joining and reading back nodes,
// the cloud's refusals, a dismissed mesh losing its nodes, and a node
// removed while it is kicked out of the mesh.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBleMeshHomeLists.h"
#include "sdk/mesh/blemesh/JVBlueMeshService.h"
#include "tools/cloud/CloudFault.h"

namespace {

class BLEMeshCloud : public MeshCloudFixture {
protected:
    Result<std::int64_t> allocate()
    {
        auto service = std::make_shared<JVBlueMeshService>();
        return waitFor<std::int64_t>([&](auto done, auto failed) {
            service->getMeshAddressFromServerByMeshId(meshModel->meshId(), done, failed);
        });
    }
};

} // namespace

TEST_F(BLEMeshCloud, AMeshIsMadeCachedWithItsHomeAndListed)
{
    EXPECT_EQ(meshModel->homeId(), homeId);
    EXPECT_EQ(meshModel->code(), "KalvorNet");
    auto cached = JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshModel->meshId());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->homeId(), homeId);
    auto received = cloud->receivedCalls("jarvo.m.device.ble.mesh.create");
    ASSERT_EQ(received.size(), 1u);

    auto service = std::make_shared<JVBlueMeshService>();
    Outcome list = call("jarvo.m.my.group.mesh.list", Value::dict(), Value::dict({ { "gid", homeId } }), "1.0");
    ASSERT_TRUE(list.result) << (list.error ? list.error->message() : "");
    ASSERT_EQ(list.result->count(), 1u);
    EXPECT_EQ((*list.result)[0]["meshId"].stringValue(), meshModel->meshId());
    EXPECT_FALSE((*list.result)[0].contains("held"));
    Outcome sig = call("jarvo.m.device.sig.mesh.list", Value::dict(), Value::dict({ { "gid", homeId } }), "1.0");
    ASSERT_TRUE(sig.result);
    EXPECT_EQ(sig.result->count(), 0u);
}

TEST_F(BLEMeshCloud, NodesAreAllocatedJoinedOnceAndReadBackAsMeshDevices)
{
    auto first = allocate(), second = allocate();
    ASSERT_TRUE(first.value && second.value);
    EXPECT_EQ(*first.value, 1);
    EXPECT_EQ(*second.value, 2) << "an allocation is held for its join";

    Joined joined = join(1, "uuid-1");
    ASSERT_FALSE(joined.error) << joined.error->message();
    EXPECT_EQ(joined.name, "Mesh light");
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(joined.devId);
    ASSERT_TRUE(record) << "the node was read back into the cache";
    EXPECT_EQ(record->deviceType(), 6u);
    EXPECT_EQ(record->nodeId(), "01");
    EXPECT_EQ(record->pcc(), "1001");
    EXPECT_EQ(record->vendorInfo(), "1001,1102");
    EXPECT_EQ(record->parentId(), meshModel->meshId());
    EXPECT_TRUE(record->attributeIsSupport(12)) << "its tile reads the reachable bit, as the seeded nodes' do";
    EXPECT_TRUE(record->dps().contains("1"));
    EXPECT_EQ(JVDeviceClassForKind(record->deviceType()), JarvoSmartBLEMeshDevice::kClassName);
    auto joins = cloud->receivedCalls("jarvo.m.device.ble.mesh.join");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].params["nodeId"].stringValue(), "01");
    EXPECT_EQ(joins[0].params["encryptedAuthKey"].stringValue(), "auth-uuid-1");
    EXPECT_EQ(cloud->receivedCount("s.m.gw.location.update"), 0u) << "no position fix, no position";

    // Node 10: the cloud's text and the record's differ, and both mean 10.
    JarvoSmartSDK::sharedInstance()->updateLatitude(52.5, 13.4);
    Joined tenth = join(10, "uuid-10");
    ASSERT_FALSE(tenth.error);
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.ble.mesh.join").back().params["nodeId"].stringValue(), "0a");
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(tenth.devId)->nodeId(), "10");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("s.m.gw.location.update") == 1; }, 20.0));
    EXPECT_EQ(cloud->receivedCalls("s.m.gw.location.update")[0].params["lat"].stringValue(), "52.500000");

    // The same node paired again keeps its device.
    Joined again = join(1, "uuid-1");
    EXPECT_EQ(again.devId, joined.devId);

    auto devices = waitFor<std::vector<std::shared_ptr<JarvoSmartDeviceModel>>>([&](auto done, auto failed) {
        mesh->getSubDeviceListFromCloud(done, failed);
    });
    ASSERT_TRUE(devices.value);
    EXPECT_EQ(devices.value->size(), 2u);
    auto lists = cloud->receivedCalls("jarvo.m.device.ref.info.list");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().params["productIds"].count(), 1u) << "two nodes of one product ask for it once";
}

TEST_F(BLEMeshCloud, TheCloudsRefusals)
{
    ASSERT_FALSE(join(1, "uuid-1").error);
    struct Case { unsigned node; std::string uuid; std::string product; const char* code; };
    for (const Case& c : { Case { 1, "uuid-2", kLightProduct, "NODE_ID_EXISTS" }, Case { 0, "uuid-3", kLightProduct, "PARAM_ERROR" },
             Case { 3, "uuid-4", "no.such.product", "PARAM_ERROR" } }) {
        Joined j = join(c.node, c.uuid, c.product);
        ASSERT_TRUE(j.error) << c.uuid;
        EXPECT_EQ(j.error->stringCode(), c.code) << c.uuid;
    }

    // A stranger to the home reaches nothing of its mesh.
    signIn("stranger-uid");
    Joined stranger = join(4, "uuid-5");
    ASSERT_TRUE(stranger.error);
    EXPECT_EQ(stranger.error->stringCode(), "NOT_EXISTS");
    EXPECT_TRUE(allocate().error);

    // An ordinary member may neither pair a node nor dismiss the mesh.
    signInAs(member, "member-uid");
    Joined byMember = join(4, "uuid-6");
    ASSERT_TRUE(byMember.error);
    EXPECT_EQ(byMember.error->stringCode(), "PERMISSION_DENIED");
    auto refused = waitFor<bool>([&](auto done, auto failed) { mesh->removeMesh([done] { done(true); }, failed); });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");
}

TEST_F(BLEMeshCloud, AFullMeshAnswers1513AndADismissedMeshLosesItsNodes)
{
    for (unsigned n = 1; n <= 255; ++n) {
        CloudDevice device;
        device.devId = "filler-" + std::to_string(n);
        device.homeId = homeId;
        device.productId = kLightProduct;
        ASSERT_TRUE(cloud->store().putDevice(device));
        char node[4];
        std::snprintf(node, sizeof node, "%02x", n);
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(device.devId,
            Value::dict({ { "meshId", meshModel->meshId() }, { "parentId", meshModel->meshId() }, { "nodeId", node } })));
    }
    auto full = allocate();
    ASSERT_TRUE(full.error);
    EXPECT_EQ(full.error->code(), 1513);

    auto dismissed = waitFor<bool>([&](auto done, auto failed) { mesh->removeMesh([done] { done(true); }, failed); });
    ASSERT_TRUE(dismissed.value) << (dismissed.error ? dismissed.error->message() : "");
    EXPECT_FALSE(cloud->store().device("filler-1"));
    EXPECT_FALSE(cloud->store().device("filler-255"));
    EXPECT_TRUE(cloud->store().device(kLamp)) << "devices outside the mesh stay";
    EXPECT_TRUE(allocate().error);
}

TEST_F(BLEMeshCloud, RenameAndRemoveANodeInCloudAndCache)
{
    Joined joined = join(2, "uuid-2");
    ASSERT_FALSE(joined.error);
    auto renamed = waitFor<bool>([&](auto done, auto failed) {
        mesh->renameMeshSubDevice(joined.devId, "Desk", [done] { done(true); }, failed);
    });
    ASSERT_TRUE(renamed.value);
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(joined.devId)->name(), "Desk");
    EXPECT_EQ(cloud->store().device(joined.devId)->name, "Desk");

    auto removed = waitFor<bool>([&](auto done, auto failed) {
        mesh->removeMeshSubDevice(joined.devId, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(removed.value);
    JVHomeCacheService::sharedInstance()->drain();
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(joined.devId));
    EXPECT_FALSE(cloud->store().device(joined.devId));
}

TEST_F(BLEMeshCloud, ProductNamesAndABatchAnswerThatIsNoList)
{
    auto service = std::make_shared<JVBlueMeshService>();
    auto name = waitFor<Value>([&](auto done, auto failed) { service->getProductNameByProductId(kLightProduct, done, failed); });
    ASSERT_TRUE(name.value);
    EXPECT_EQ(name.value->stringValue(), "Mesh light");

    cloud->replaceApi("jarvo.m.device.sig.mesh.node.alloc.batch", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        return CloudReply::ok(Value::dict({ { "nodes", 3 } }));
    } });
    auto batch = waitFor<Value>([&](auto done, auto failed) { mesh->getMultiNodeAddressFromServerWithNumber(2, done, failed); });
    EXPECT_EQ(batch.calls, 1);
    ASSERT_TRUE(batch.error);
    EXPECT_EQ(batch.error->code(), 1501);
}

TEST_F(BLEMeshCloud, TheManagerAsksAProductsNameOnceAndAnUnknownOneEachTime)
{
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "meshnm01" }, { "name", "Hall lamp" } })));
    auto manager = JVBLEMeshManager::sharedInstance();
    // The shared manager keeps names from earlier tests until it is reset.
    manager->reset();
    auto nameOf = [&](const std::string& productId) {
        auto answers = std::make_shared<std::vector<std::optional<std::string>>>();
        manager->getProductNameByProductId(productId, [answers](const std::optional<std::string>& n) { answers->push_back(n); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !answers->empty(); }, 20.0)) << productId;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers->size(), 1u) << "one answer";
        return answers->empty() ? std::optional<std::string>("no answer") : answers->front();
    };
    std::size_t before = cloud->receivedCount("jarvo.m.product.name.get");
    EXPECT_EQ(nameOf("meshnm01"), std::optional<std::string>("Hall lamp"));
    EXPECT_EQ(nameOf("meshnm01"), std::optional<std::string>("Hall lamp"));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.product.name.get"), before + 1) << "the second answer came from the cache";
    EXPECT_EQ(nameOf("meshnm99"), std::nullopt);
    EXPECT_EQ(nameOf("meshnm99"), std::nullopt);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.product.name.get"), before + 3) << "an unknown product is asked again";
}

TEST_F(BLEMeshCloud, AHomesListsCacheTheirFirstNetworkOnly)
{
    // Made beside the kit: only the lists bring them into the cache.
    for (const char* name : { "SecondNet", "ThirdNet" })
        ASSERT_TRUE(call("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", name } }),
            Value::dict({ { "gid", homeId } }), "1.0").result);
    ASSERT_TRUE(call("jarvo.m.device.sig.mesh.create", Value::dict(), Value::dict({ { "gid", homeId } }), "1.0").result);
    EXPECT_FALSE(JVBleMeshHomeLists::sigMeshModel(homeId));

    auto list = waitFor<Value>([&](auto done, auto failed) { JVBleMeshHomeLists::getMeshList(homeId, done, failed); });
    ASSERT_TRUE(list.value) << (list.error ? list.error->message() : "");
    ASSERT_EQ(list.value->count(), 3u) << "every network handed on";
    EXPECT_EQ((*list.value)[0]["meshId"].stringValue(), meshModel->meshId());
    EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId((*list.value)[1]["meshId"].stringValue()));

    auto sig = waitFor<JVBleMeshHomeLists::MeshList>([&](auto done, auto failed) {
        JVBleMeshHomeLists::getSIGMeshList(homeId, done, failed);
    });
    ASSERT_TRUE(sig.value);
    ASSERT_EQ(sig.value->size(), 1u);
    auto cached = JVBleMeshHomeLists::sigMeshModel(homeId);
    ASSERT_TRUE(cached) << "the first SIG network is the home's";
    EXPECT_EQ(cached->meshId(), (*sig.value)[0]->meshId());
    EXPECT_EQ(cached->homeId(), homeId);
}

TEST_F(BLEMeshCloud, RemovingANodeKicksItOutBesideTheCloudsRemovalWhichAloneDecides)
{
    using KickAnswer = std::optional<NSError>;
    auto removeTelling = [&](const std::string& devId) {
        auto device = std::dynamic_pointer_cast<JarvoSmartBLEMeshDevice>(JarvoSmartDevice::deviceWithDeviceId(devId)->batchedDevice());
        EXPECT_TRUE(device) << "a kind-6 record gets the mesh device class";
        return waitFor<KickAnswer>([&](auto done, auto failed) { device->removeTellingNode(done, failed); });
    };
    auto gone = [&](const std::string& devId) {
        JVHomeCacheService::sharedInstance()->drain();
        return !cloud->store().device(devId) && !JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    };

    // Logged in: the kick-out goes over the link to the node's address.
    Joined near = join(3, "uuid-3");
    ASSERT_FALSE(near.error);
    auto link = std::make_shared<RecordingMeshLink>();
    JVBLEMeshLink::install(link);
    auto overLink = removeTelling(near.devId);
    ASSERT_TRUE(overLink.value) << (overLink.error ? overLink.error->message() : "");
    EXPECT_FALSE(*overLink.value);
    EXPECT_EQ(overLink.calls, 1);
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].commandType, 173u);
    EXPECT_EQ(link->sent[0].address, JVBLEMeshNodeId::address(3));
    EXPECT_TRUE(gone(near.devId));

    // No link and no gateway for the raw road: the node cannot be told, the
    // cloud still lets it go and the removal says so.
    JVBLEMeshLink::install(nullptr);
    Joined far = join(4, "uuid-4");
    ASSERT_FALSE(far.error);
    auto untold = removeTelling(far.devId);
    ASSERT_TRUE(untold.value) << (untold.error ? untold.error->message() : "");
    EXPECT_TRUE(untold.value->has_value()) << "the kick-out that could not be sent is handed on";
    EXPECT_TRUE(gone(far.devId));

    // The cloud refusing decides, whatever the kick-out did.
    Joined kept = join(6, "uuid-6");
    ASSERT_FALSE(kept.error);
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.ble.mesh.leave", "SYSTEM_ERROR", "storage is down"));
    JVBLEMeshLink::install(link);
    auto refused = removeTelling(kept.devId);
    EXPECT_FALSE(refused.value);
    ASSERT_TRUE(refused.error);
    EXPECT_NE(refused.error->message().find("storage is down"), std::string::npos) << refused.error->message();
    EXPECT_TRUE(cloud->store().device(kept.devId));
    cloud->clearFaults();

    // The device object's own removal ends in one success once the node left
    // the mesh in the cloud; it does not remove the device a second time.
    auto plain = waitFor<bool>([&](auto done, auto failed) {
        JarvoSmartDevice::deviceWithDeviceId(kept.devId)->remove([done] { done(true); }, failed);
    });
    ASSERT_TRUE(plain.value) << (plain.error ? plain.error->message() : "");
    EXPECT_EQ(plain.calls, 1);
    EXPECT_TRUE(gone(kept.devId));
    EXPECT_EQ(cloud->receivedCount("s.m.gw.reset"), 0u);
    JVBLEMeshLink::install(nullptr);
}
