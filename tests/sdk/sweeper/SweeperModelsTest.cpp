#include <gtest/gtest.h>

#include "sdk/sweeper/JarvoSmartFileDownloadModel.h"
#include "sdk/sweeper/JarvoSmartSweeperHistoryModel.h"

namespace {

// The cloud's records as the kit reads them: "id" is fileId (a number
// reads as its text), parts the record lacks stay empty, entries that are
// no dictionaries are skipped.
TEST(SweeperModels, HistoryPacksAndTheLoadStateReadTheCloudsKeys)
{
    auto runs = JarvoSmartSweeperHistoryModel::listFromValue(Value::fromJSON(R"([
        {"id":"f1","time":1700000000,"extend":"{\"area\":12}","bucket":"kalvor-robot","file":"/robot-1/record/1.bin"},
        {"id":42,"extend":{"area":3}},
        "not a record"])").value());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].fileId, "f1");
    EXPECT_EQ(runs[0].time, 1700000000);
    EXPECT_EQ(runs[0].extend, R"({"area":12})");
    EXPECT_EQ(runs[0].bucket, "kalvor-robot");
    EXPECT_EQ(runs[0].file, "/robot-1/record/1.bin");
    EXPECT_EQ(runs[1].fileId, "42");
    EXPECT_EQ(runs[1].extend, R"({"area":3})") << "extra information passed on as text";
    EXPECT_TRUE(runs[1].bucket.empty() && runs[1].file.empty());

    auto packs = JarvoSmartFileDownloadModel::listFromValue(Value::fromJSON(R"([
        {"id":"voice-calm","productId":"robot.p","name":"Calm voice","desc":"Soft","auditionUrl":"https://a/s.mp3",
         "officialUrl":"https://a/p","imgUrl":"https://a/i.png","region":["EU","CN"]},
        7])").value());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].fileId, "voice-calm");
    EXPECT_EQ(packs[0].productId, "robot.p");
    EXPECT_EQ(packs[0].name, "Calm voice");
    EXPECT_EQ(packs[0].desc, "Soft");
    EXPECT_EQ(packs[0].auditionUrl, "https://a/s.mp3");
    EXPECT_EQ(packs[0].officialUrl, "https://a/p");
    EXPECT_EQ(packs[0].imgUrl, "https://a/i.png");
    EXPECT_EQ(packs[0].region, (std::vector<std::string> { "EU", "CN" }));

    auto rate = JarvoSmartFileDownloadRateModel::fromValue(
        Value::fromJSON(R"({"id":"voice-calm","deviceId":"robot-1","status":1,"rate":40})").value());
    EXPECT_EQ(rate.fileId, "voice-calm");
    EXPECT_EQ(rate.deviceId, "robot-1");
    EXPECT_EQ(rate.status, 1);
    EXPECT_EQ(rate.rate, 40);
    EXPECT_EQ(JarvoSmartFileDownloadRateModel::fromValue(Value()).status, 0);
}

} // namespace
