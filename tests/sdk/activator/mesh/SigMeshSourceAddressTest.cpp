// The app's own source address in a SIG mesh, from the local cloud: kept
// with the sequence counter it was used with, given back for a new one when
// the counter started anew, asked for at every login and replaced when the
// cloud holds another, and sent under only with SEQs of a block the cloud
// recorded, so no (source, SEQ, IV index) is sent twice.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <filesystem>
#include <set>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"
#include "tests/sdk/mesh/MeshTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class SigMeshSourceAddress : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::remove_all(counterStore());
        JarvoSmartBleMesh::createSIGMeshWithHomeId(homeId,
            [this](const std::shared_ptr<JarvoSmartBleMeshModel>& made) { mesh = made; }, [](const NSError&) {});
        ASSERT_TRUE(NSRunLoop::runUntil([this] { return mesh != nullptr; }, 20.0));
        // A mesh of an earlier test of this program may have had the same id
        // and left its address and counter behind.
        forgetKeptAddress();
    }

    void forgetKeptAddress()
    {
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceCounterKey(mesh->meshId()));
    }

    void TearDown() override
    {
        if (mesh)
            forgetKeptAddress();
        std::filesystem::remove_all(counterStore());
        DeviceCloudFixture::TearDown();
    }

    static std::string counterStore() { return ProcessInfo::processInfo()->dataRoot() + "/Library/SIGMesh"; }

    // A launch of the app: it opens the counter's store anew and logs in.
    struct Launch {
        std::shared_ptr<MeshStateManager> state = std::make_shared<MeshStateManager>();
        std::int64_t address { -1 };
        std::shared_ptr<SequenceNumber> counter() const { return state->sequenceNumber(); }
        Bytes source() const { return Bytes { std::uint8_t(address >> 8), std::uint8_t(address) }; }
    };
    Launch launch()
    {
        Launch launch;
        std::optional<Result<std::uint16_t>> got;
        JarvoSmartSIGMeshManager::cloudSourceAddress(*mesh, *launch.state, [&](Result<std::uint16_t> a) { got = a; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
        if (got && *got)
            launch.address = **got;
        else
            ADD_FAILURE() << "no source address: " << (got ? got->error().description() : "no answer");
        return launch;
    }
    std::int64_t addressOfALaunch() { return launch().address; }
    // A later login of the same run (a reconnect), or of a fresh launch.
    struct Login {
        Result<std::uint16_t> answer { std::unexpected(NSError()) };
        int unchecked { 0 };
    };
    Login logInAgain(const Launch& run)
    {
        Login login;
        bool answered = false;
        JarvoSmartSIGMeshManager::cloudSourceAddress(
            *mesh, *run.state,
            [&](Result<std::uint16_t> a) {
                login.answer = a;
                answered = true;
            },
            [&] { ++login.unchecked; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answered; }, 20.0));
        return login;
    }
    std::int64_t keptAddress() const
    {
        return NSUserDefaults::standardUserDefaults()->integerForKey(JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
    }
    // Another install of the signed-in account asks for its address.
    std::int64_t addressOfAnotherInstall(const std::string& install)
    {
        auto request = std::make_shared<JarvoSmartRequest>();
        std::optional<std::int64_t> got;
        request->requestWithApiName("jarvo.m.sig.mesh.source.id.alloc", Value::dict({ { "meshId", mesh->meshId() } }),
            Value::dict({ { "deviceId", install } }), "1.0", [&](const Value& result) { got = result.intValue(); },
            [&](const NSError&) { got = -1; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
        return got.value_or(-1);
    }

    std::size_t renewals() const
    {
        std::size_t n = 0;
        for (const auto& call : cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc"))
            n += call.params["renew"].boolValue();
        return n;
    }

    std::shared_ptr<JarvoSmartBleMeshModel> mesh;
};

} // namespace

TEST_F(SigMeshSourceAddress, ALostCounterTakesANewAddressAndAKeptOneKeepsItsAddress)
{
    std::int64_t first = addressOfALaunch();
    ASSERT_GT(first, 0);
    EXPECT_EQ(addressOfALaunch(), first) << "the same counter, the same address";
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc").size(), 2u) << "asked at every login";
    EXPECT_EQ(renewals(), 0u);

    // The counter's store was lost (moved aside, a restore without it): the
    // next launch counts from SEQ 1 again, so it must not send as `first`.
    std::filesystem::remove_all(counterStore());
    std::int64_t second = addressOfALaunch();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(renewals(), 1u);
    EXPECT_EQ(addressOfALaunch(), second);
    EXPECT_EQ(renewals(), 1u);
}

// A counter stored before counters had an identity keeps its address.
TEST_F(SigMeshSourceAddress, ACounterOlderThanIdentitiesKeepsItsAddress)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    store->record = SequenceNumber::encodeRecord(500, {});
    auto launchWithOlderCounter = [&] {
        auto launch = std::make_shared<MeshStateManager>();
        auto counter = std::make_shared<SequenceNumber>(store);
        EXPECT_TRUE(counter->open());
        EXPECT_TRUE(counter->identity().empty());
        launch->setSequenceNumber(counter);
        std::optional<Result<std::uint16_t>> got;
        JarvoSmartSIGMeshManager::cloudSourceAddress(*mesh, *launch, [&](Result<std::uint16_t> a) { got = a; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
        return got && *got ? std::int64_t(**got) : -1;
    };
    std::int64_t first = launchWithOlderCounter();
    ASSERT_GT(first, 0);
    // An app older than identities kept no counter beside its address.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(JarvoSmartSIGMeshManager::sourceCounterKey(mesh->meshId()));
    EXPECT_EQ(launchWithOlderCounter(), first);
    EXPECT_EQ(renewals(), 0u);
}

// The cloud retired the kept address while the app was away: the login
// takes the one the cloud now holds for the install and sends under it.
TEST_F(SigMeshSourceAddress, ALoginTakesANewAddressOnceTheKeptOneWasRetired)
{
    struct Case {
        const char* what;
        std::function<void()> retire;
    } cases[] = {
        { "eight further installs of the account",
            [this] {
                std::set<std::int64_t> theirs;
                for (int i = 0; i < 8; ++i)
                    theirs.insert(addressOfAnotherInstall("tablet-" + std::to_string(i)));
                EXPECT_EQ(theirs.size(), 8u);
                EXPECT_FALSE(theirs.contains(keptAddress())) << "none is the app's";
            } },
        { "the member left the home and came back",
            [this] {
                CloudHomeStore homes(cloud->store());
                ASSERT_TRUE(homes.removeMember(homeId, "member-uid"));
                // The cloud hears of the leaving at the mesh's next call.
                signInAs(owner, "owner-uid");
                EXPECT_GT(addressOfAnotherInstall("owner-tablet"), 0);
                ASSERT_TRUE(homes.putMember(homeId, "member-uid", CloudHomeStore::Role::Member));
                signInAs(member, "member-uid");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signInAs(member, "member-uid");
        Launch before = launch();
        ASSERT_GT(before.address, 0);
        c.retire();
        Launch after = launch();
        ASSERT_GT(after.address, 0);
        EXPECT_NE(after.address, before.address);
        EXPECT_EQ(keptAddress(), after.address) << "kept in place of the old one";
        EXPECT_GT(after.counter()->grantedLeft(after.source()), 0u) << "a SEQ block under the new address";
        EXPECT_EQ(after.counter()->grantedLeft(before.source()), 0u);
        EXPECT_EQ(renewals(), 0u) << "the counter went on; nothing was given back";
        forgetKeptAddress();
        signInAs(owner, "owner-uid");
    }
}

// A copy of the data root brought back holds the counter as it was: the
// next login still sends above every SEQ sent under the address.
TEST_F(SigMeshSourceAddress, ACounterBroughtBackFromACopySendsAboveEverySEQSent)
{
    Launch first = launch();
    ASSERT_GT(first.address, 0);
    testsupport::TempDir copy;
    std::filesystem::copy(counterStore(), copy / "SIGMesh", std::filesystem::copy_options::recursive);
    auto sent = first.counter()->reserve(10, first.source());
    ASSERT_TRUE(sent.has_value()) << sent.error().description();

    std::filesystem::remove_all(counterStore());
    std::filesystem::copy(copy / "SIGMesh", counterStore(), std::filesystem::copy_options::recursive);
    Launch restored = launch();
    EXPECT_EQ(restored.address, first.address) << "the same counter, brought back";
    EXPECT_EQ(restored.counter()->identity(), first.counter()->identity());
    auto next = restored.counter()->reserve(1, restored.source());
    ASSERT_TRUE(next.has_value()) << next.error().description();
    EXPECT_GT(*next, *sent + 9) << "a SEQ sent before";
    EXPECT_GE(*next, *sent + SequenceNumber::kBlockSize) << "above the first launch's block";
}

// Two apps on one data root open one counter: their SEQs under the one
// address still never meet.
TEST_F(SigMeshSourceAddress, TwoLaunchesOnOneCounterNeverSendTheSameSEQ)
{
    Launch one = launch();
    Launch two = launch();
    ASSERT_GT(one.address, 0);
    ASSERT_EQ(two.address, one.address) << "one install, one address";
    std::set<std::uint32_t> sent;
    for (int round = 0; round < 3; ++round)
        for (const Launch* l : { &one, &two }) {
            auto first = l->counter()->reserve(3, l->source());
            ASSERT_TRUE(first.has_value()) << first.error().description();
            for (std::uint32_t k = 0; k < 3; ++k)
                EXPECT_TRUE(sent.insert(*first + k).second) << "SEQ " << *first + k << " sent twice";
        }
}

// Without the cloud a login goes on under the kept address only while its
// run still holds SEQs of a block the cloud granted for it; a refusal is
// no such case and gives the run's block up.
TEST_F(SigMeshSourceAddress, WithoutTheCloudALoginGoesOnOnlyWithABlockOfItsRun)
{
    Launch held = launch();
    Launch refused = launch();
    ASSERT_GT(held.address, 0);
    ASSERT_EQ(refused.address, held.address);

    cloud->injectFault(CloudFault::serverError("jarvo.m.sig.mesh.source.id.alloc", "MESH_SOURCE_RENEW_LIMIT"));
    Login refusal = logInAgain(refused);
    ASSERT_FALSE(refusal.answer.has_value());
    EXPECT_EQ(refusal.answer.error().stringCode(), "MESH_SOURCE_RENEW_LIMIT");
    EXPECT_EQ(refusal.unchecked, 0);
    EXPECT_EQ(refused.counter()->grantedLeft(refused.source()), 0u) << "nothing more under a refused address";
    EXPECT_FALSE(refused.counter()->reserve(1, refused.source()).has_value());

    auto sent = held.counter()->reserve(5, held.source());
    ASSERT_TRUE(sent.has_value());
    cloud->stop();
    struct Case {
        const char* what;
        const Launch* run;
        bool goesOn;
    } cases[] = {
        { "a reconnect of the run holding a block", &held, true },
        { "a run whose block was refused", &refused, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Login login = logInAgain(*c.run);
        if (c.goesOn) {
            ASSERT_TRUE(login.answer.has_value()) << login.answer.error().description();
            EXPECT_EQ(*login.answer, held.address) << "the kept address";
            EXPECT_EQ(login.unchecked, 1) << "to be checked once the cloud answers";
            auto next = held.counter()->reserve(1, held.source());
            ASSERT_TRUE(next.has_value()) << next.error().description();
            EXPECT_GT(*next, *sent + 4);
        } else {
            ASSERT_FALSE(login.answer.has_value());
            EXPECT_EQ(login.answer.error().code(), MeshErrors::NoSequenceBlock) << login.answer.error().description();
            EXPECT_EQ(login.unchecked, 0);
        }
    }
    // A fresh launch opens the same counter but was granted nothing.
    Launch fresh;
    Login login = logInAgain(fresh);
    ASSERT_FALSE(login.answer.has_value());
    EXPECT_EQ(login.answer.error().code(), MeshErrors::NoSequenceBlock);
    EXPECT_NE(login.answer.error().message().find("cannot be reached"), std::string::npos)
        << login.answer.error().description();
    EXPECT_EQ(keptAddress(), held.address) << "the kept address stays for the cloud's next answer";
}
