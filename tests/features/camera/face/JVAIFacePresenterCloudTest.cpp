// The face presenters and their service against the local cloud on
// loopback: camsim's visitors come to a camera of the signed-in owner's
// home, and the presenters list, count, select, confirm, merge, delete and
// page through records as the cloud answers, sending every parameter in
// the type the cloud is owed.
#include <gtest/gtest.h>

#include "features/camera/face/JVAIFaceMarkPresenter.h"
#include "features/camera/face/JVAIFacePresenter.h"
#include "features/camera/face/JVAIFaceService.h"
#include "features/camera/face/views/JVFaceCardCell.h"
#include "features/camera/face/views/JVFaceCollectionViewCell.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tools/camsim/CamSimVisitors.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace {

constexpr const char* kCamera = "cam-face-app";
// Before the fixture's clock (1 700 000 000), so the time range holds them.
constexpr std::int64_t kVisit = 1'699'990'000;

using Error = std::optional<NSError>;

class FacePresenterCloud : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        signIn("owner-uid");
        homeId = *cloud->store().createHome(CloudHome { .ownerUid = "owner-uid", .name = "Flat" });
        CloudDevice camera;
        camera.devId = kCamera;
        camera.homeId = homeId;
        camera.name = "Porch";
        ASSERT_TRUE(cloud->store().putDevice(camera));
        presenter = JVAIFacePresenter::create(homeId);
    }

    std::int64_t visit(std::size_t visitor, std::uint64_t sighting, std::int64_t time)
    {
        auto seen = cloud->faces().intake(kCamera, time, CamSimVisitors::doorPicture(CamSimVisitors::all()[visitor], 320, 180, sighting));
        EXPECT_TRUE(seen && seen->size() == 1);
        return seen && !seen->empty() ? seen->front().faceId : 0;
    }

    // Runs an operation whose block takes an error or nothing; its answers.
    std::vector<Error> run(const std::function<void(JVAIFacePresenter::Complete)>& start)
    {
        auto answers = std::make_shared<std::vector<Error>>();
        start([answers](const Error& e) { answers->push_back(e); });
        EXPECT_TRUE(callsAnswered());
        return *answers;
    }

    void ok(const std::function<void(JVAIFacePresenter::Complete)>& start)
    {
        auto answers = run(start);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]) << answers[0]->description();
    }

    Value lastParams(const std::string& api)
    {
        auto calls = cloud->receivedCalls(api);
        return calls.empty() ? Value() : calls.back().params;
    }

    Value page(const std::function<void(JVAIFaceService::Result, JVAIFaceService::Failure)>& start)
    {
        auto result = std::make_shared<std::optional<Value>>();
        start([result](const Value& v) { *result = v; }, [](const NSError& e) { ADD_FAILURE() << e.description(); });
        EXPECT_TRUE(callsAnswered());
        return result->value_or(Value());
    }

    std::int64_t homeId { 0 };
    std::shared_ptr<JVAIFacePresenter> presenter;
};

} // namespace

TEST_F(FacePresenterCloud, AnEmptyHomeSendsNothingAndAnswersAtOnce)
{
    JVAIFaceService service;
    std::vector<std::int64_t> counts;
    std::vector<Value> lists;
    service.requestUnconfirmCountWithHomeId("", [&](std::int64_t n) { counts.push_back(n); }, [](const NSError&) { ADD_FAILURE(); });
    service.requestUnconfirmPhotoWithHomeId("", [&](const Value& v) { lists.push_back(v); }, {});
    service.requestAquaintanceWithHomeId("", [&](const Value& v) { lists.push_back(v); }, {});
    service.requestUnaquaintanceWithHomeId("", [&](const Value& v) { lists.push_back(v); }, {});
    // Synchronously, before any run loop turn.
    EXPECT_EQ(counts, std::vector<std::int64_t> { 0 });
    ASSERT_EQ(lists.size(), 3u);
    for (const auto& list : lists)
        EXPECT_TRUE(list.isNil());
    EXPECT_TRUE(callsAnswered());
    for (const char* api : { "jarvo.m.ai.face.unconfirm.count", "jarvo.m.ai.face.unconfirm.get", "jarvo.m.ai.face.aquaintance.get",
             "jarvo.m.ai.face.unaquaintance.get" })
        EXPECT_EQ(cloud->receivedCount(api), 0u) << api;
}

TEST_F(FacePresenterCloud, ACountAnswerWithoutCountIsZeroAndAFailedCountIsSilent)
{
    cloud->replaceApi("jarvo.m.ai.face.unconfirm.count", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        return CloudReply::ok(Value::dict({ { "total", 4 } }));
    } });
    std::vector<std::int64_t> counts;
    presenter->fetchNewFaceCount([&](std::int64_t n) { counts.push_back(n); });
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(counts, std::vector<std::int64_t> { 0 });

    cloud->replaceApi("jarvo.m.ai.face.unconfirm.count", CloudApiEntry { { "1.0" }, true, [](CloudCallContext&) {
        return CloudReply::error("JARVO_COMMON_ERROR", "down");
    } });
    presenter->fetchNewFaceCount([&](std::int64_t n) { counts.push_back(n); });
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(counts.size(), 1u);
}

TEST_F(FacePresenterCloud, StrangersAreListedCountedAndConfirmedIntoOneAcquaintance)
{
    std::int64_t ada = visit(0, 0, kVisit);
    EXPECT_EQ(visit(0, 4, kVisit + 60), ada);
    std::int64_t bram = visit(1, 0, kVisit + 120);
    std::vector<std::int64_t> unconfirmed, faces, unfaces;
    presenter->observeUnconfirmCount([&](std::int64_t n) { unconfirmed.push_back(n); });
    presenter->observeFaceCount([&](std::int64_t n) { faces.push_back(n); });
    presenter->observeunFaceCount([&](std::int64_t n) { unfaces.push_back(n); });

    std::vector<std::int64_t> counted;
    presenter->fetchNewFaceCount([&](std::int64_t n) { counted.push_back(n); });
    ok([&](auto done) { presenter->fetchNewFaceInfo(done); });
    EXPECT_EQ(counted, std::vector<std::int64_t> { 2 });
    EXPECT_EQ(unconfirmed, std::vector<std::int64_t> { 2 });
    ASSERT_EQ(presenter->strangerModels().size(), 2u);
    EXPECT_EQ(presenter->strangerModels()[0]->faceId, bram) << "newest first";
    EXPECT_EQ(presenter->strangerModels()[1]->devName, "Porch");
    EXPECT_FALSE(presenter->strangerModels()[1]->encryption.empty());

    // Accept Ada (index 1), reject Bram (index 0): one more confirmed only.
    ok([&](auto done) { presenter->confirmFace(true, 1, done); });
    EXPECT_EQ(presenter->confirmedCount(), 1);
    Value confirm = lastParams("jarvo.m.ai.face.confirm");
    EXPECT_TRUE(confirm["faceId"].isString()) << confirm.toJSON();
    EXPECT_EQ(confirm["faceId"].stringValue(), std::to_string(ada));
    EXPECT_EQ(confirm["confirmType"], Value("1"));
    EXPECT_EQ(confirm["gid"], Value(std::to_string(homeId)));
    ok([&](auto done) { presenter->confirmFace(false, 0, done); });
    EXPECT_EQ(presenter->confirmedCount(), 1);
    EXPECT_EQ(lastParams("jarvo.m.ai.face.confirm")["confirmType"], Value("2"));
    EXPECT_EQ(presenter->strangerModels().size(), 2u) << "confirming changes no list";

    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    ok([&](auto done) { presenter->fetchAllUnaquaintanceFaces(done); });
    EXPECT_EQ(faces, std::vector<std::int64_t> { 1 });
    EXPECT_EQ(unfaces, std::vector<std::int64_t> { 1 });
    ASSERT_EQ(presenter->aquaintanceModels().size(), 1u);
    EXPECT_EQ(presenter->aquaintanceModels()[0]->faceId, ada);
    EXPECT_EQ(presenter->unaquaintanceModels()[0]->faceId, bram);
    ok([&](auto done) { presenter->fetchNewFaceInfo(done); });
    EXPECT_TRUE(presenter->strangerModels().empty());
    EXPECT_EQ(unconfirmed.back(), 0);

    // An empty list has no index to address: one error, nothing sent.
    std::size_t sent = cloud->receivedCount("jarvo.m.ai.face.confirm");
    auto past = run([&](auto done) { presenter->confirmFace(true, 0, done); });
    ASSERT_EQ(past.size(), 1u);
    ASSERT_TRUE(past[0]);
    EXPECT_EQ(past[0]->code(), 1501);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.confirm"), sent);
}

TEST_F(FacePresenterCloud, SelectionFollowsTheControlTypeAndMergeAndDeleteSendTextIds)
{
    std::int64_t ids[3];
    for (std::size_t v = 0; v < 3; ++v) {
        ids[v] = visit(v, 0, kVisit + std::int64_t(v));
        ASSERT_TRUE(cloud->faces().confirm(homeId, ids[v], true));
    }
    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    ASSERT_EQ(presenter->aquaintanceModels().size(), 3u);

    std::vector<std::int64_t> selected;
    std::vector<std::uint64_t> types;
    presenter->observeControlTypeChanged([&](std::uint64_t t) { types.push_back(t); });
    presenter->observeSelectedCount([&](std::int64_t n) { selected.push_back(n); });
    EXPECT_EQ(selected, std::vector<std::int64_t> { 0 }) << "reported at once";

    EXPECT_FALSE(presenter->selectFaceAtIndex(0)) << "browsing selects nothing";
    presenter->setControlType(JVAIFacePresenter::Select);
    EXPECT_TRUE(presenter->selectFaceAtIndex(0));
    EXPECT_TRUE(presenter->selectFaceAtIndex(1));
    EXPECT_TRUE(presenter->selectFaceAtIndex(1));
    EXPECT_FALSE(presenter->selectFaceAtIndex(3));
    presenter->setControlType(JVAIFacePresenter::Select);
    EXPECT_EQ(presenter->selectedModels().size(), 1u) << "the same type keeps the selection";
    presenter->selectAll();
    EXPECT_EQ(selected, (std::vector<std::int64_t> { 0, 0, 1, 2, 1, 3 }));
    presenter->setControlType(JVAIFacePresenter::Browse);
    EXPECT_TRUE(presenter->selectedModels().empty());
    EXPECT_EQ(selected.back(), 0);
    EXPECT_EQ(types, (std::vector<std::uint64_t> { 1, 0 }));

    // Nothing selected: done at once, nothing sent.
    auto answers = run([&](auto done) { presenter->mergeSelectedAquaintancesWithComplete(done); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
    EXPECT_TRUE(run([&](auto done) { presenter->deleteSelectedAquaintancesWithComplete(done); })[0] == std::nullopt);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.aquaintance.merge") + cloud->receivedCount("jarvo.m.ai.face.aquaintance.delete"), 0u);

    presenter->setControlType(JVAIFacePresenter::Select);
    presenter->selectFaceAtIndex(0);
    presenter->selectFaceAtIndex(1);
    ok([&](auto done) { presenter->mergeSelectedAquaintancesWithComplete(done); });
    Value merge = lastParams("jarvo.m.ai.face.aquaintance.merge");
    ASSERT_EQ(merge["faceIds"].count(), 2u);
    for (const auto& id : merge["faceIds"].arrayValue())
        EXPECT_TRUE(id.isString()) << merge.toJSON();
    EXPECT_EQ(presenter->aquaintanceModels().size(), 3u) << "the screen reloads, not the presenter";
    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    EXPECT_EQ(presenter->aquaintanceModels().size(), 2u);

    ok([&](auto done) { presenter->deleteAquaintanceWithFaceIds({ ids[2] }, done); });
    EXPECT_EQ(lastParams("jarvo.m.ai.face.aquaintance.delete")["faceIds"], Value::array({ std::to_string(ids[2]) }));
    // A refusal comes back as the error.
    auto refused = run([&](auto done) { presenter->deleteAquaintanceWithFaceIds({ 999999 }, done); });
    ASSERT_EQ(refused.size(), 1u);
    ASSERT_TRUE(refused[0]);
    EXPECT_NE(refused[0]->message(), "");
}

TEST_F(FacePresenterCloud, OnePersonIsRenamedPagedAndDeleted)
{
    std::int64_t ada = visit(0, 0, kVisit);
    for (std::uint64_t s = 1; s < 5; ++s)
        EXPECT_EQ(visit(0, s, kVisit + std::int64_t(s) * 60), ada);
    ASSERT_TRUE(cloud->faces().confirm(homeId, ada, true));
    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    auto one = presenter->markPresenterForIndexPath(0);
    ASSERT_TRUE(one);
    EXPECT_FALSE(presenter->markPresenterForIndexPath(1));
    EXPECT_EQ(one->faceName(), "");
    EXPECT_FALSE(one->facePathEncryption().empty());

    ok([&](auto done) { one->renameAquaintanceWithName("Ada", done); });
    EXPECT_EQ(presenter->aquaintanceModels()[0]->name, "Ada") << "one model, shared";
    Value rename = lastParams("jarvo.m.ai.face.aquaintance.rename");
    EXPECT_EQ(rename["faceId"], Value(std::to_string(ada)));
    auto refused = run([&](auto done) { one->renameAquaintanceWithName("   ", done); });
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0]);
    EXPECT_EQ(one->faceName(), "Ada") << "a refused rename keeps the name";

    Value first = page([&](auto s, auto f) { one->requestRecordWithOffset(0, 3, s, f); });
    Value query = lastParams("jarvo.m.ai.face.record.by.id.query");
    EXPECT_TRUE(query["faceId"].isInteger()) << query.toJSON();
    EXPECT_EQ(query["faceId"].intValue(), ada);
    EXPECT_TRUE(query["offset"].isInteger() && query["limit"].isInteger()) << query.toJSON();
    ASSERT_EQ(first["datas"].count(), 3u);

    // Deleting the page's first two: the next page asks from what is held.
    std::vector<std::string> gone { first["datas"][0]["id"].stringValue(), first["datas"][1]["id"].stringValue() };
    Value deleted = page([&](auto s, auto f) { one->deleteRecordWithFaceIDArr(gone, s, f); });
    EXPECT_TRUE(deleted.boolValue());
    Value ids = lastParams("jarvo.m.ai.face.record.by.id.delete")["recordIds"];
    ASSERT_EQ(ids.count(), 2u);
    EXPECT_TRUE(ids[0].isString());
    Value next = page([&](auto s, auto f) { one->requestRecordWithOffset(1, 3, s, f); });
    ASSERT_EQ(next["datas"].count(), 2u);
    EXPECT_EQ(next["datas"][0]["createTime"].intValue(), kVisit + 60);

    // No ids: nothing sent, one failure each.
    int succeeded = 0, failed = 0;
    one->deleteRecordWithFaceIDArr({}, [&](const Value&) { ++succeeded; }, [&](const NSError& e) { failed += e.code() == 1501; });
    presenter->deleteRecordWithFaceIDArr({}, [&](const Value&) { ++succeeded; }, [&](const NSError& e) { failed += e.code() == 1501; });
    EXPECT_TRUE(callsAnswered());
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.ai.face.record.by.id.delete"), 1u);

    ok([&](auto done) { one->deleteAquaintanceWithComplete(done); });
    EXPECT_EQ(lastParams("jarvo.m.ai.face.aquaintance.delete")["faceIds"], Value::array({ std::to_string(ada) }));
    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    EXPECT_TRUE(presenter->aquaintanceModels().empty());
}

TEST_F(FacePresenterCloud, TheHomesRecordsAreAskedUpToNowWithNoLowerBound)
{
    visit(0, 0, kVisit);
    visit(1, 0, kVisit + 10);
    Value records = page([&](auto s, auto f) { presenter->requestRecordWithOffset(0, 30, s, f); });
    Value sent = lastParams("jarvo.m.ai.face.record.by.timerange.query");
    EXPECT_TRUE(sent["timeGT"].isInteger());
    EXPECT_EQ(sent["timeGT"].intValue(), -1);
    EXPECT_TRUE(sent["timeLT"].isInteger());
    EXPECT_EQ(sent["timeLT"].intValue(), 1'700'000'000);
    EXPECT_EQ(sent["limit"].intValue(), 30);
    EXPECT_EQ(records["datas"].count(), 2u);

    // timeLT is taken anew for each page.
    clock->advance(42.7);
    page([&](auto s, auto f) { presenter->requestRecordWithOffset(2, 30, s, f); });
    EXPECT_EQ(lastParams("jarvo.m.ai.face.record.by.timerange.query")["timeLT"].intValue(), 1'700'000'042);
}

TEST_F(FacePresenterCloud, APresenterGoneBeforeTheAnswerStillCallsTheBlock)
{
    visit(0, 0, kVisit);
    auto answers = std::make_shared<int>(0);
    {
        auto shortLived = JVAIFacePresenter::create(homeId);
        shortLived->fetchNewFaceInfo([answers](const Error& e) {
            EXPECT_FALSE(e);
            ++*answers;
        });
    }
    EXPECT_TRUE(callsAnswered());
    EXPECT_EQ(*answers, 1);
}

TEST_F(FacePresenterCloud, CellsShowTheRowsPersonWithTagsOnlyWhileSelecting)
{
    testsupport::ScopedAppResources resources;
    std::int64_t ada = visit(0, 0, kVisit);
    std::int64_t bram = visit(1, 0, kVisit + 60);
    std::int64_t cleo = visit(2, 0, kVisit + 120);
    ASSERT_TRUE(cloud->faces().confirm(homeId, ada, true));
    ASSERT_TRUE(cloud->faces().confirm(homeId, bram, false));
    ok([&](auto done) { presenter->fetchAllAquaintanceFaces(done); });
    ok([&](auto done) { presenter->fetchAllUnaquaintanceFaces(done); });
    ok([&](auto done) { presenter->fetchNewFaceInfo(done); });
    ASSERT_EQ(presenter->aquaintanceModels().size(), 1u);
    ASSERT_EQ(presenter->unaquaintanceModels().size(), 1u);
    ASSERT_EQ(presenter->strangerModels().size(), 1u);
    EXPECT_EQ(presenter->strangerModels()[0]->faceId, cleo);

    auto frame = UIImage::imageNamed("jv_aiface_face_bg");
    auto selected = UIImage::imageNamed("jv_aiface_selected");
    auto unselected = UIImage::imageNamed("jv_aiface_unselected");
    ASSERT_TRUE(frame && selected && unselected);
    struct Case {
        std::uint64_t controlType;
        bool selectAda;
        bool editing;
        UIImagePtr selectedTag;
    } cases[] = {
        { JVAIFacePresenter::Browse, false, false, nullptr },
        { JVAIFacePresenter::Select, true, true, selected },
        { JVAIFacePresenter::Select, false, true, selected },
        // Any other editing kind shows only the unselected tag.
        { 2, false, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlType);
        presenter->setControlType(c.controlType);
        if (c.selectAda)
            presenter->selectFaceAtIndex(0);
        JVFaceCollectionViewCell person(CGRect::make(0, 0, 73.75, 96));
        presenter->presentFaceCell(person, 0);
        EXPECT_EQ(person.backgroundImage(), frame);
        ASSERT_TRUE(person.model());
        EXPECT_EQ(person.model()->faceId, ada);
        EXPECT_EQ(person.isEditing(), c.editing);
        EXPECT_EQ(person.selectTag()->isHidden(), !c.editing);
        EXPECT_EQ(person.isFaceSelected(), c.selectAda);
        if (c.editing) {
            EXPECT_EQ(person.selectTag()->imageForState(UIControlStateNormal), unselected);
            EXPECT_EQ(person.selectTag()->imageForState(UIControlStateSelected), c.selectedTag);
        }
        JVFaceCollectionViewCell other(CGRect::make(0, 0, 73.75, 96));
        presenter->presentunFaceCell(other, 0);
        ASSERT_TRUE(other.model());
        EXPECT_EQ(other.model()->faceId, bram);
        EXPECT_EQ(other.isEditing(), c.editing);
        EXPECT_FALSE(other.isFaceSelected());
        presenter->setControlType(JVAIFacePresenter::Browse);
    }

    JVFaceCardCell card(CGRect::make(0, 0, 290, 300));
    presenter->presentStrangerCell(card, 0);
    ASSERT_TRUE(card.model());
    EXPECT_EQ(card.model()->faceId, cleo);
    presenter->presentStrangerCell(card, 1);
    EXPECT_EQ(card.model()->faceId, cleo) << "a row past the list leaves the card as it was";
}
