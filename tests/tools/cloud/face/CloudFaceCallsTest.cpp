// The face service as the app meets it: camsim's visitors come in as event
// pictures, and the eleven face calls, over HTTPS, show, confirm, rename,
// merge and delete them and page through their records, for the home's
// members only.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace {

constexpr const char* kCamera = "cam-face-porch";
constexpr std::int64_t kMorning = 1767000000;

// One signed-in user owns one home with one camera. Pictures are handed straight to the face
// service, while what came of them is mostly read back through the client, so the tests cover the
// stored state and the calls together.
class CloudFaceCalls : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        uid = signIn().uid;
        // The uid from signIn() must be set by now, since it makes this user the owner of the home
        // that the later calls name.
        homeId = *cloud.store().createHome(CloudHome { .ownerUid = uid, .name = "Home" });
        CloudDevice camera;
        camera.devId = kCamera;
        camera.homeId = homeId;
        camera.name = "Porch";
        camera.productId = "camsim_std";
        ASSERT_TRUE(cloud.store().putDevice(camera));
    }

    // Returns the whole envelope, so a test can look at success, result or errorCode as it needs.
    Value call(const std::string& api, const std::string& version, Value params)
    {
        return client->call(api, version, std::move(params)).envelope;
    }

    // Adds the home id as a string to its own copy of the parameters. homeId is read at the time
    // of the call.
    Value withHome(Value params = Value::dict())
    {
        params.set("gid", std::to_string(homeId));
        return params;
    }

    // Visitor v rings at `time`; the one face the service saw.
    CloudFaceSighting visit(std::size_t visitor, std::uint64_t sighting, std::int64_t time)
    {
        // The sighting number is passed to the picture maker, so tests use different numbers to
        // have one visitor come again in another picture.
        auto seen = cloud.faces().intake(kCamera, time,
            CamSimVisitors::doorPicture(CamSimVisitors::all()[visitor], 320, 180, sighting));
        EXPECT_TRUE(seen) << (seen ? "" : seen.error().description());
        EXPECT_EQ(seen ? seen->size() : 0u, 1u);
        // The default sighting keeps the test running after a failed expectation instead of
        // reading the front of an empty list.
        return seen && !seen->empty() ? seen->front() : CloudFaceSighting {};
    }

    Value unconfirmed() { return call("jarvo.m.ai.face.unconfirm.get", "2.0", withHome())["result"]; }
    Value acquaintances() { return call("jarvo.m.ai.face.aquaintance.get", "2.0", withHome())["result"]; }

    // Type "1" makes a waiting face an acquaintance and "2" rejects it. Both parameters go as
    // strings; the refusals in the rename, merge and delete test show that a numeric 1 is a
    // PARAM_ERROR.
    Value confirm(std::int64_t faceId, const char* type)
    {
        return call("jarvo.m.ai.face.confirm", "1.0",
            withHome(Value::dict({ { "faceId", std::to_string(faceId) }, { "confirmType", type } })));
    }

    // Here the face id goes as a number, unlike in confirm(), along with the offset and limit.
    Value recordsOf(std::int64_t faceId, std::int64_t offset, std::int64_t limit)
    {
        return call("jarvo.m.ai.face.record.by.id.query", "2.0",
            withHome(Value::dict({ { "faceId", faceId }, { "offset", offset }, { "limit", limit } })));
    }

    // Both times are exclusive and go as numbers. With records at kMorning plus 0, 60 and so on up
    // to 360, asking between kMorning and kMorning + 360 returns the five from 60 to 300.
    Value recordsBetween(std::int64_t after, std::int64_t before, std::int64_t offset, std::int64_t limit)
    {
        return call("jarvo.m.ai.face.record.by.timerange.query", "2.0",
            withHome(Value::dict({ { "timeGT", after }, { "timeLT", before }, { "offset", offset }, { "limit", limit } })));
    }

    // An acquaintance of visitor v, seen once and confirmed.
    std::int64_t acquaintance(std::size_t visitor, std::int64_t time)
    {
        // The face must be new, so within one test this works once per visitor, unless the
        // visitor's samples have been deleted in between.
        auto seen = visit(visitor, 0, time);
        EXPECT_TRUE(seen.newFace);
        EXPECT_TRUE(confirm(seen.faceId, "1")["success"].boolValue());
        return seen.faceId;
    }

    std::string uid;
    std::int64_t homeId { 0 };
};

// Gathers the ids without regard to order. Duplicates collapse in the set, so where the number of
// entries matters a test must check the list's size itself.
std::set<std::int64_t> idsIn(const Value& list)
{
    std::set<std::int64_t> ids;
    for (const auto& entry : list.arrayValue())
        ids.insert(entry["id"].intValue());
    return ids;
}

} // namespace

TEST_F(CloudFaceCalls, AVisitorSeenTwiceLandsUnderOneAcquaintanceOnceConfirmed)
{
    auto first = visit(0, 0, kMorning);
    // Another picture of the same visitor a minute later has to be grouped with the first one
    // while the face is still unconfirmed.
    auto second = visit(0, 4, kMorning + 60);
    EXPECT_TRUE(first.newFace);
    EXPECT_FALSE(second.newFace);
    EXPECT_EQ(second.faceId, first.faceId);
    EXPECT_FALSE(first.known);

    // The count is of faces, not pictures: two sightings of one visitor leave one entry waiting.
    EXPECT_EQ(call("jarvo.m.ai.face.unconfirm.count", "1.0", withHome())["result"]["count"].intValue(), 1);
    Value waiting = unconfirmed();
    ASSERT_EQ(waiting.arrayValue().size(), 1u) << waiting.toJSON();
    EXPECT_EQ(waiting[0]["id"].intValue(), first.faceId);
    EXPECT_EQ(waiting[0]["devName"].stringValue(), "Porch");
    // The entry keeps the time of the first sighting; the second, 60 seconds later, does not move
    // it.
    EXPECT_EQ(waiting[0]["createTime"].intValue(), kMorning);
    // Both pictures are sealed under the entry's key and served by address.
    std::string key = waiting[0]["encryption"]["key"].stringValue();
    EXPECT_GE(key.size(), 16u);
    for (const char* picture : { "facePath", "scenePath" }) {
        std::string address = waiting[0][picture].stringValue();
        // The blob's name is whatever follows the prefix in the address, so the text before the
        // prefix does not matter to the lookup.
        auto at = address.find(std::string(CloudSealedPictures::kPrefix));
        ASSERT_NE(at, std::string::npos) << address;
        auto blob = cloud.sealedPictures().blob(address.substr(at + CloudSealedPictures::kPrefix.size()));
        ASSERT_TRUE(blob) << picture;
        EXPECT_GT(blob->size(), 80u);
        EXPECT_EQ(address.find('@'), std::string::npos) << "the key never travels in the address";
    }

    ASSERT_TRUE(confirm(first.faceId, "1")["success"].boolValue());
    // Confirming moves the entry from one list to the other. The id, the key and the face
    // picture's address stay the same, though the address is called facePath in the first list and
    // path in the second.
    EXPECT_EQ(unconfirmed().arrayValue().size(), 0u);
    Value people = acquaintances();
    ASSERT_EQ(people.arrayValue().size(), 1u) << people.toJSON();
    EXPECT_EQ(people[0]["id"].intValue(), first.faceId);
    EXPECT_EQ(people[0]["name"].stringValue(), "");
    EXPECT_EQ(people[0]["encryption"]["key"].stringValue(), key);
    EXPECT_EQ(people[0]["path"].stringValue(), waiting[0]["facePath"].stringValue());

    auto third = visit(0, 8, kMorning + 120);
    // Known turns true only with the confirmation; the first sighting above was grouped but not
    // known.
    EXPECT_TRUE(third.known);
    EXPECT_EQ(third.faceId, first.faceId);
    Value records = recordsOf(first.faceId, 0, 30);
    ASSERT_TRUE(records["success"].boolValue()) << records.toJSON();
    // The two sightings from before the confirmation stay on record beside the third, so
    // confirming loses no history.
    ASSERT_EQ(records["result"]["datas"].arrayValue().size(), 3u);
    EXPECT_EQ(records["result"]["datas"][0]["createTime"].intValue(), kMorning + 120) << "newest first";
    EXPECT_EQ(records["result"]["datas"][0]["confirmType"].intValue(), 1);
    EXPECT_EQ(records["result"]["datas"][0]["devName"].stringValue(), "Porch");
}

TEST_F(CloudFaceCalls, EachVisitorIsAFaceOfTheirOwnAndARejectedOneIsNotAskedAgain)
{
    std::set<std::int64_t> faces;
    // Each visitor comes once, with a sighting number and a time of their own.
    for (std::size_t v = 0; v < CamSimVisitors::all().size(); ++v)
        faces.insert(visit(v, v, kMorning + std::int64_t(v)).faceId);
    // Two visitors taken for one face would share an id and make the set smaller than the list of
    // visitors.
    EXPECT_EQ(faces.size(), CamSimVisitors::all().size());
    EXPECT_EQ(idsIn(unconfirmed()), faces);

    // The lowest id. The visit further down expects it to belong to visitor 0, so the test relies
    // on ids rising in the order in which faces are first seen.
    std::int64_t rejected = *faces.begin();
    ASSERT_TRUE(confirm(rejected, "2")["success"].boolValue());
    Value others = call("jarvo.m.ai.face.unaquaintance.get", "1.0", withHome())["result"];
    EXPECT_EQ(idsIn(others), std::set<std::int64_t> { rejected });
    EXPECT_TRUE(acquaintances().arrayValue().empty());
    // A rejected face is still matched to its old id, but it is neither new nor known. It also
    // stays out of the waiting list, which is why that list is one shorter than the set of faces.
    auto again = visit(0, 5, kMorning + 100);
    EXPECT_EQ(again.faceId, rejected);
    EXPECT_FALSE(again.newFace);
    EXPECT_FALSE(again.known);
    EXPECT_EQ(unconfirmed().arrayValue().size(), faces.size() - 1);
}

TEST_F(CloudFaceCalls, ASecondUnconfirmedFaceOfAnAcquaintanceJoinsThemOnConfirm)
{
    std::int64_t ada = acquaintance(0, kMorning);
    // A face the grouping missed, of the same visitor: made while Ada is out of the list.
    ASSERT_TRUE(cloud.store().removeDocument(CloudFaceService::kPersonKind, std::to_string(ada)));
    auto missed = visit(0, 2, kMorning + 10);
    ASSERT_TRUE(missed.newFace);
    // Puts the person back under the old id, now with a name, so that the records can be checked
    // for it after the join.
    Value restored = Value::dict({ { "id", ada }, { "homeId", homeId }, { "name", "Ada" }, { "path", "" }, { "type", "PERSON" } });
    ASSERT_TRUE(cloud.store().putDocument(CloudFaceService::kPersonKind, std::to_string(ada), restored));

    ASSERT_TRUE(confirm(missed.faceId, "1")["success"].boolValue());
    // Confirming must not list a second acquaintance: the missed face is folded into the existing
    // one.
    EXPECT_EQ(idsIn(acquaintances()), std::set<std::int64_t> { ada });
    // One record from kMorning and one from ten seconds later, both now found under the surviving
    // id.
    EXPECT_EQ(recordsOf(ada, 0, 30)["result"]["datas"].arrayValue().size(), 2u);
    EXPECT_EQ(recordsOf(ada, 0, 30)["result"]["datas"][0]["name"].stringValue(), "Ada");
}

TEST_F(CloudFaceCalls, RenameMergeAndDeleteRoundTrip)
{
    // The order matters: Ada is seen first and so gets a lower id than Bram, and the merge below
    // expects the lower id to survive.
    std::int64_t ada = acquaintance(0, kMorning);
    std::int64_t bram = acquaintance(1, kMorning + 1);
    std::int64_t cleo = acquaintance(2, kMorning + 2);
    EXPECT_EQ(idsIn(acquaintances()), (std::set<std::int64_t> { ada, bram, cleo }));

    // Kept without the bidi controls that would show it reversed.
    Value renamed = call("jarvo.m.ai.face.aquaintance.rename", "1.0",
        withHome(Value::dict({ { "name", "\u202EBram\u2069" }, { "faceId", std::to_string(bram) } })));
    ASSERT_TRUE(renamed["success"].boolValue()) << renamed.toJSON();
    // A name with nothing visible in it, whether spaces or only direction controls, is a
    // PARAM_ERROR, while one that is too long has a code of its own. None of these attempts may
    // change the name, since the merge still expects "Bram".
    for (const auto& [name, code] : { std::pair { "   ", "PARAM_ERROR" }, std::pair { "\u202E\u202C", "PARAM_ERROR" },
             std::pair { "a name far longer than the cloud keeps", "NAME_TOO_LONG" } })
        EXPECT_EQ(call("jarvo.m.ai.face.aquaintance.rename", "1.0",
                      withHome(Value::dict({ { "name", name }, { "faceId", std::to_string(bram) } })))["errorCode"].stringValue(),
            code)
            << name;

    // Ada (unnamed) and Bram are one person: the lower id stays and takes the name.
    Value merged = call("jarvo.m.ai.face.aquaintance.merge", "1.0",
        withHome(Value::dict({ { "faceIds", Value::array({ std::to_string(bram), std::to_string(ada) }) } })));
    ASSERT_TRUE(merged["success"].boolValue()) << merged.toJSON();
    Value people = acquaintances();
    EXPECT_EQ(idsIn(people), (std::set<std::int64_t> { ada, cleo }));
    for (const auto& person : people.arrayValue())
        if (person["id"].intValue() == ada) {
            EXPECT_EQ(person["name"].stringValue(), "Bram");
        }
    // One record from each of the two people; the id that was given up must no longer have any.
    EXPECT_EQ(recordsOf(ada, 0, 30)["result"]["datas"].arrayValue().size(), 2u);
    EXPECT_TRUE(recordsOf(bram, 0, 30)["result"]["datas"].arrayValue().empty());
    // Bram's sample went with the merge: his next visit is the merged person.
    EXPECT_EQ(visit(1, 7, kMorning + 50).faceId, ada);

    Value deleted = call("jarvo.m.ai.face.aquaintance.delete", "1.0",
        withHome(Value::dict({ { "faceIds", Value::array({ std::to_string(cleo) }) } })));
    ASSERT_TRUE(deleted["success"].boolValue()) << deleted.toJSON();
    EXPECT_EQ(idsIn(acquaintances()), std::set<std::int64_t> { ada });
    EXPECT_TRUE(recordsOf(cleo, 0, 30)["result"]["datas"].arrayValue().empty());
    // Her samples went too: she comes back as a new face.
    EXPECT_TRUE(visit(2, 4, kMorning + 60).newFace);

    // Each case is refused as a whole. A merge needs at least two ids and a delete at least one,
    // and a single malformed or unknown id spoils the list. Ada is already confirmed, so
    // confirming her again finds nothing waiting and gives NOT_EXISTS. Type "3" for the same face
    // gives PARAM_ERROR, so the parameters are judged before the face is looked up.
    struct Case {
        const char* api;
        Value params;
        const char* code;
    } refused[] = {
        { "jarvo.m.ai.face.aquaintance.merge", Value::dict({ { "faceIds", Value::array({ std::to_string(ada) }) } }), "PARAM_ERROR" },
        { "jarvo.m.ai.face.aquaintance.merge", Value::dict({ { "faceIds", Value::array({ std::to_string(ada), std::to_string(cleo) }) } }), "NOT_EXISTS" },
        { "jarvo.m.ai.face.aquaintance.delete", Value::dict({ { "faceIds", Value::array() } }), "PARAM_ERROR" },
        { "jarvo.m.ai.face.aquaintance.delete", Value::dict({ { "faceIds", Value::array({ std::to_string(ada), "x" }) } }), "PARAM_ERROR" },
        { "jarvo.m.ai.face.aquaintance.delete", Value::dict({ { "faceIds", Value::array({ std::to_string(ada), "999999" }) } }), "NOT_EXISTS" },
        { "jarvo.m.ai.face.aquaintance.rename", Value::dict({ { "name", "Zed" }, { "faceId", "999999" } }), "NOT_EXISTS" },
        { "jarvo.m.ai.face.confirm", Value::dict({ { "faceId", std::to_string(ada) }, { "confirmType", "1" } }), "NOT_EXISTS" },
        { "jarvo.m.ai.face.confirm", Value::dict({ { "faceId", std::to_string(ada) }, { "confirmType", "3" } }), "PARAM_ERROR" },
        { "jarvo.m.ai.face.confirm", Value::dict({ { "faceId", std::to_string(ada) }, { "confirmType", 1 } }), "PARAM_ERROR" },
    };
    for (const auto& c : refused)
        EXPECT_EQ(call(c.api, "1.0", withHome(c.params))["errorCode"].stringValue(), c.code) << c.api << " " << c.params.toJSON();
    // A refused delete lost nobody.
    EXPECT_EQ(idsIn(acquaintances()), std::set<std::int64_t> { ada });
}

TEST_F(CloudFaceCalls, AnotherHomesFacesAreOutOfReach)
{
    std::int64_t ada = acquaintance(0, kMorning);
    // The home holds one confirmed and one waiting face, so that the calls on either kind have
    // something real to aim at.
    auto waiting = visit(1, 0, kMorning + 1);
    std::int64_t ours = homeId;

    CloudAccount other;
    other.username = other.email = "neighbour@kalvor.test";
    auto created = cloud.createAccount(other, "pw-123456");
    ASSERT_TRUE(created);
    auto session = cloud.openSession(created->uid, app.appKey);
    // From here on the client speaks for the neighbour, until the owner's session is set again
    // near the end.
    client->setSession(session->sid, session->ecode);
    std::int64_t theirs = *cloud.store().createHome(CloudHome { .ownerUid = created->uid, .name = "Theirs" });

    // The version is part of each case because these calls are a mix of 1.0 and 2.0.
    struct Case {
        const char* api;
        const char* version;
        Value params;
    } calls[] = {
        { "jarvo.m.ai.face.unconfirm.count", "1.0", Value::dict() },
        { "jarvo.m.ai.face.unconfirm.get", "2.0", Value::dict() },
        { "jarvo.m.ai.face.confirm", "1.0", Value::dict({ { "faceId", std::to_string(waiting.faceId) }, { "confirmType", "1" } }) },
        { "jarvo.m.ai.face.aquaintance.get", "2.0", Value::dict() },
        { "jarvo.m.ai.face.unaquaintance.get", "1.0", Value::dict() },
        { "jarvo.m.ai.face.aquaintance.rename", "1.0", Value::dict({ { "name", "Mine" }, { "faceId", std::to_string(ada) } }) },
        { "jarvo.m.ai.face.aquaintance.merge", "1.0", Value::dict({ { "faceIds", Value::array({ std::to_string(ada), std::to_string(waiting.faceId) }) } }) },
        { "jarvo.m.ai.face.aquaintance.delete", "1.0", Value::dict({ { "faceIds", Value::array({ std::to_string(ada) }) } }) },
        { "jarvo.m.ai.face.record.by.id.query", "2.0", Value::dict({ { "faceId", ada }, { "offset", 0 }, { "limit", 30 } }) },
        { "jarvo.m.ai.face.record.by.timerange.query", "2.0", Value::dict({ { "timeGT", -1 }, { "timeLT", kMorning + 9 }, { "offset", 0 }, { "limit", 30 } }) },
        { "jarvo.m.ai.face.record.by.id.delete", "1.0", Value::dict({ { "recordIds", Value::array({ "1" }) } }) },
    };
    for (const auto& c : calls) {
        // Our home by its id: no such home for them.
        Value params = c.params;
        // Set after the copy, so each case is sent twice with the same parameters and only the
        // home changed.
        params.set("gid", std::to_string(ours));
        EXPECT_EQ(call(c.api, c.version, params)["errorCode"].stringValue(), "NOT_EXISTS") << c.api;
        // Their own home does not reach our faces either.
        params.set("gid", std::to_string(theirs));
        Value reply = call(c.api, c.version, params);
        // In their own home the lists and queries may succeed, but then they must be empty. Calls
        // that name one of our faces or a record must fail instead.
        if (reply["success"].boolValue()) {
            // Replies come in three shapes: a plain array, an object with datas, or an object with
            // count. One check covers them all, so a count reply passes with 0 and no datas.
            EXPECT_TRUE(reply["result"].isArray() ? reply["result"].arrayValue().empty()
                                                   : reply["result"]["datas"].arrayValue().empty() && reply["result"]["count"].intValue() == 0)
                << c.api << " " << reply.toJSON();
        } else {
            EXPECT_EQ(reply["errorCode"].stringValue(), "NOT_EXISTS") << c.api;
        }
    }
    // An empty home id is answered like an unknown home, not as a malformed parameter.
    EXPECT_EQ(call("jarvo.m.ai.face.unconfirm.count", "1.0", Value::dict({ { "gid", "" } }))["errorCode"].stringValue(), "NOT_EXISTS");

    // The owner looks again to show that the neighbour's attempts changed nothing: Ada is still
    // there and unnamed, although "Mine" was tried, and the other face is still waiting.
    auto mine = cloud.openSession(uid, app.appKey);
    client->setSession(mine->sid, mine->ecode);
    homeId = ours;
    EXPECT_EQ(idsIn(acquaintances()), std::set<std::int64_t> { ada });
    EXPECT_EQ(acquaintances()[0]["name"].stringValue(), "");
    EXPECT_EQ(idsIn(unconfirmed()), std::set<std::int64_t> { waiting.faceId });
}

TEST_F(CloudFaceCalls, RecordPagesByTimeHoldEveryRecordOnceAfterDeletions)
{
    // Two visitors, alternating, once a minute.
    for (int i = 0; i < 7; ++i)
        visit(std::size_t(i % 2), std::uint64_t(i), kMorning + 60 * i);
    // Lower bound -1 and an upper bound an hour on enclose all seven visits, the last of which
    // came 360 seconds after kMorning.
    Value all = recordsBetween(-1, kMorning + 3600, 0, 100);
    ASSERT_TRUE(all["success"].boolValue()) << all.toJSON();
    ASSERT_EQ(all["result"]["datas"].arrayValue().size(), 7u);
    EXPECT_EQ(all["result"]["totalCount"].intValue(), 7);

    // The bounds are open at both ends.
    EXPECT_EQ(recordsBetween(kMorning, kMorning + 360, 0, 100)["result"]["datas"].arrayValue().size(), 5u);

    // Newest first, so this page holds the records at 360, 300 and 240 seconds.
    Value first = recordsBetween(-1, kMorning + 3600, 0, 3)["result"]["datas"];
    ASSERT_EQ(first.arrayValue().size(), 3u);
    EXPECT_EQ(first[0]["createTime"].intValue(), kMorning + 360);
    // The user deletes the page's first two; the next page starts at what they still hold.
    Value removed = call("jarvo.m.ai.face.record.by.id.delete", "1.0",
        withHome(Value::dict({ { "recordIds", Value::array({ std::to_string(first[0]["id"].intValue()), std::to_string(first[1]["id"].intValue()) }) } })));
    ASSERT_TRUE(removed["success"].boolValue()) << removed.toJSON();
    // The deletion leaves 240, 180, 120, 60 and 0. The client still holds 240, so offset 1 brings
    // 180, 120 and 60. Going on from offset 3 would start at 60 and skip 180 and 120.
    Value next = recordsBetween(-1, kMorning + 3600, 1, 3)["result"]["datas"];
    ASSERT_EQ(next.arrayValue().size(), 3u);
    EXPECT_EQ(next[0]["createTime"].intValue(), kMorning + 180) << "nothing skipped after the deletion";
    EXPECT_EQ(recordsBetween(-1, kMorning + 3600, 0, 100)["result"]["datas"].arrayValue().size(), 5u);

    // A limit of 0 or 101 is refused, while the 100 used above is accepted. A negative offset, a
    // time sent as a string and a missing upper bound are refused as well.
    struct Case {
        Value params;
    } refused[] = {
        { Value::dict({ { "timeGT", -1 }, { "timeLT", kMorning }, { "offset", 0 }, { "limit", 0 } }) },
        { Value::dict({ { "timeGT", -1 }, { "timeLT", kMorning }, { "offset", 0 }, { "limit", 101 } }) },
        { Value::dict({ { "timeGT", -1 }, { "timeLT", kMorning }, { "offset", -1 }, { "limit", 30 } }) },
        { Value::dict({ { "timeGT", "-1" }, { "timeLT", kMorning }, { "offset", 0 }, { "limit", 30 } }) },
        { Value::dict({ { "timeGT", -1 }, { "offset", 0 }, { "limit", 30 } }) },
    };
    for (const auto& c : refused)
        EXPECT_EQ(call("jarvo.m.ai.face.record.by.timerange.query", "2.0", withHome(c.params))["errorCode"].stringValue(), "PARAM_ERROR")
            << c.params.toJSON();
    EXPECT_EQ(call("jarvo.m.ai.face.record.by.id.delete", "1.0", withHome(Value::dict({ { "recordIds", Value::array({ "424242" }) } })))["errorCode"].stringValue(),
        "NOT_EXISTS");
}

TEST_F(CloudFaceCalls, PicturesThatAreNoneAndCamerasTheCloudDoesNotKnowStoreNothing)
{
    Bytes jpeg = CamSimVisitors::doorPicture(CamSimVisitors::all()[0], 320, 180, 0);
    // Bytes that are no picture are an error even from a known camera.
    auto junk = cloud.faces().intake(kCamera, kMorning, Bytes { 0xff, 0xd8, 0x00 });
    ASSERT_FALSE(junk);
    EXPECT_EQ(junk.error().stringCode(), "PARAM_ERROR");
    // The picture itself is good here, so the refusal can only be due to the unknown camera.
    auto stranger = cloud.faces().intake("cam-nobody", kMorning, jpeg);
    ASSERT_FALSE(stranger);
    EXPECT_EQ(stranger.error().stringCode(), "NOT_EXISTS");
    // A picture without a face is no error: the intake succeeds with an empty list, which callers
    // must tell apart from a failure.
    auto nobody = cloud.faces().intake(kCamera, kMorning, CamSimVisitors::emptyDoorPicture(320, 180));
    ASSERT_TRUE(nobody);
    EXPECT_TRUE(nobody->empty());
    EXPECT_TRUE(unconfirmed().arrayValue().empty());
    // Not even a record without a face may be left behind by the three attempts.
    EXPECT_TRUE(recordsBetween(-1, kMorning + 10, 0, 30)["result"]["datas"].arrayValue().empty());
}

TEST_F(CloudFaceCalls, TheServiceStateFollowsTheBoughtPeriodForMembersOnly)
{
    // Two calls are asked about the same camera, each with its own parameters, and their answers
    // are compared at each stage of the bought period.
    Value status = Value::dict({ { "devId", kCamera }, { "type", "face" } });
    Value instance = Value::dict({ { "clientId", "camsim_std" }, { "instanceId", kCamera }, { "serveType", "ai_vision" } });
    EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "1.0", status)["result"]["serveStatus"].stringValue(), "inactive");
    Value none = call("jarvo.customer.serve.type.instance.served.get", "1.0", instance);
    // Without a purchase the second call still succeeds; the missing servedStatus is what tells
    // that nothing was bought.
    ASSERT_TRUE(none["success"].boolValue()) << none.toJSON();
    EXPECT_FALSE(none["result"].contains("servedStatus"));

    // Writes the purchase straight to the store under the camera's id, so each call replaces the
    // one before. The end is given in seconds but stored as a string of milliseconds: 1760000000.5
    // becomes "1760000000500".
    auto bought = [&](double endSeconds) {
        ASSERT_TRUE(cloud.store().putDocument(CloudFaceService::kServedKind, kCamera,
            Value::dict({ { "commodityCode", "ai_face_year" }, { "commodityName", "Face recognition, one year" },
                { "gmtServedBegin", "1760000000000" }, { "gmtServedEnd", std::to_string(std::int64_t(endSeconds * 1000)) },
                { "instanceId", kCamera }, { "groupId", "g1" }, { "productionCode", "ai_vision" }, { "gmtChanged", "1760000000000" } })));
    };
    // Four days left, one minute left, and one minute past the end. Once expired, the first call
    // answers "inactive" as if nothing had been bought, while the second says "expire" and still
    // names the purchase.
    struct Case {
        double endsIn;
        const char* serve;
        const char* served;
    } cases[] = { { 4 * 86400, "activated", "running" }, { 60, "activated", "running" }, { -60, "inactive", "expire" } };
    for (const auto& c : cases) {
        // Counted from the cloud's own clock, so the cases hold whenever the test runs.
        bought(cloud.now() + c.endsIn);
        EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "1.0", status)["result"]["serveStatus"].stringValue(), c.serve) << c.endsIn;
        Value record = call("jarvo.customer.serve.type.instance.served.get", "1.0", instance)["result"];
        EXPECT_EQ(record["servedStatus"].stringValue(), c.served) << c.endsIn;
        EXPECT_EQ(record["commodityName"].stringValue(), "Face recognition, one year");
    }

    Value wrongType = status;
    wrongType.set("type", "cloud");
    EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "1.0", wrongType)["errorCode"].stringValue(), "PARAM_ERROR");
    Value unknown = status;
    unknown.set("devId", "cam-nobody");
    EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "1.0", unknown)["errorCode"].stringValue(), "DEVICE_NOT_EXIST");

    CloudAccount other;
    other.username = other.email = "outsider@kalvor.test";
    auto created = cloud.createAccount(other, "pw-123456");
    auto session = cloud.openSession(created->uid, app.appKey);
    // An account outside the home gets the same DEVICE_NOT_EXIST as for an unknown camera, so the
    // answer does not reveal that this one exists.
    client->setSession(session->sid, session->ecode);
    EXPECT_EQ(call("jarvo.m.ipc.serve.status.get", "1.0", status)["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
    EXPECT_EQ(call("jarvo.customer.serve.type.instance.served.get", "1.0", instance)["errorCode"].stringValue(), "DEVICE_NOT_EXIST");
}

// A picture waits in the intake queue with the home its camera was in when
// it came: a camera handed to another home meanwhile (a sale, a removal
// and a new pairing) never files the old home's visitors in the new one.
TEST_F(CloudFaceCalls, AWaitingPictureIsFiledInTheHomeItCameFromOrNowhere)
{
    Bytes door = CamSimVisitors::doorPicture(CamSimVisitors::all()[0], 320, 180, 0);
    // The job keeps the home it was made for, and intakeJob() files the picture there as long as
    // the camera has not moved.
    auto stays = cloud.faces().jobFor(kCamera, homeId, kMorning, door);
    ASSERT_TRUE(stays);
    EXPECT_EQ(stays->homeId, homeId);
    auto seen = cloud.faces().intakeJob(*stays);
    ASSERT_TRUE(seen) << seen.error().description();
    EXPECT_EQ(seen->size(), 1u);

    // This job is made before the move but handled after it, and shows a different visitor, so
    // filing it by mistake would raise one of the counts below.
    auto waits = cloud.faces().jobFor(kCamera, homeId, kMorning + 60,
        CamSimVisitors::doorPicture(CamSimVisitors::all()[1], 320, 180, 0));
    ASSERT_TRUE(waits);
    // The new home has the same owner, so what stops the job is the change of home and not a
    // change of account.
    std::int64_t buyers = *cloud.store().createHome(CloudHome { .ownerUid = uid, .name = "Buyer's flat" });
    auto camera = *cloud.store().device(kCamera);
    camera.homeId = buyers;
    // From here the camera's home differs from the one in the waiting job, which must therefore
    // fail and be filed in neither home.
    ASSERT_TRUE(cloud.store().updateDevice(camera));
    EXPECT_FALSE(cloud.faces().intakeJob(*waits));
    EXPECT_EQ(cloud.faces().unconfirmed(buyers).count(), 0u);
    EXPECT_EQ(cloud.faces().unconfirmed(homeId).count(), 1u) << "only the picture handled before the move";
    // An upload of the old home offered after the move is no job at all,
    // in either home.
    EXPECT_FALSE(cloud.faces().jobFor(kCamera, homeId, kMorning + 120, door));
    EXPECT_FALSE(cloud.faces().offer(kCamera, homeId, kMorning + 120, door));
    // Waits for the queue to be worked off; otherwise the zero below could just mean that a
    // picture had not been handled yet.
    ASSERT_TRUE(cloud.faces().waitForOffered(30));
    EXPECT_EQ(cloud.faces().unconfirmed(buyers).count(), 0u);

    // A camera in no home has nothing queued.
    ASSERT_TRUE(cloud.store().removeDevice(kCamera));
    EXPECT_FALSE(cloud.faces().jobFor(kCamera, buyers, kMorning, door));
    EXPECT_FALSE(cloud.faces().offer(kCamera, buyers, kMorning, door));
}
