#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/lan/JVLanRequestBook.h"

namespace {

std::shared_ptr<JarvoSmartSocketWriteModel> request(std::int32_t type, std::int32_t index)
{
    auto model = std::make_shared<JarvoSmartSocketWriteModel>();
    model->setType(type);
    model->setIndex(index);
    return model;
}

JarvoSmartSocketReadModel reply(std::int32_t type, std::int32_t index)
{
    JarvoSmartSocketReadModel record;
    record.setType(type);
    record.setIndex(index);
    return record;
}

TEST(JVLanRequestBookTest, RepliesMatchByIndexOrByTypeTheLongestWaiting)
{
    auto clock = ManualClock::install();
    auto book = JVLanRequestBook::create();
    auto first = request(9, 1);
    auto second = request(9, 2);
    auto other = request(18, 3);
    for (const auto& model : { first, second, other })
        EXPECT_EQ(book->add("gw", model, 10, nullptr), nullptr);

    EXPECT_EQ(book->takeMatching("gw", reply(9, 2), false), second) << "by index";
    EXPECT_EQ(book->takeMatching("gw", reply(18, 0), false), other) << "no index: by type";
    EXPECT_EQ(book->takeMatching("gw", reply(9, 7), true), first) << "3.4: by type, whatever the index";
    EXPECT_EQ(book->takeMatching("gw", reply(9, 1), false), nullptr) << "taken once";
    EXPECT_EQ(book->takeMatching("other", reply(9, 1), false), nullptr);
    EXPECT_EQ(book->count("gw"), 0u);
}

TEST(JVLanRequestBookTest, EachRequestLeavesOnceThroughItsTimeOutOrAnotherWay)
{
    auto clock = ManualClock::install();
    auto book = JVLanRequestBook::create();
    std::vector<std::shared_ptr<JarvoSmartSocketWriteModel>> timedOut;
    auto onTimeout = [&](const std::string&, const auto& model) { timedOut.push_back(model); };

    auto displaced = request(9, 1);
    auto replacing = request(10, 1);
    auto matched = request(9, 2);
    auto silent = request(18, 3);
    book->add("gw", displaced, 5, onTimeout);
    EXPECT_EQ(book->add("gw", replacing, 5, onTimeout), displaced) << "the index came round again";
    book->add("gw", matched, 5, onTimeout);
    clock->advance(1);
    book->add("gw", silent, 5, onTimeout);
    EXPECT_EQ(book->takeMatching("gw", reply(9, 2), false), matched);

    clock->advance(4);
    EXPECT_EQ(timedOut, std::vector { replacing });
    clock->advance(1);
    EXPECT_EQ(timedOut, (std::vector { replacing, silent }));
    EXPECT_EQ(book->count("gw"), 0u);

    auto dropped = request(9, 4);
    book->add("gw", dropped, 5, onTimeout);
    EXPECT_EQ(book->takeAll("gw"), std::vector { dropped });
    clock->advance(10);
    EXPECT_EQ(timedOut.size(), 2u) << "a request taken with its gateway does not time out";
}

TEST(JVLanRequestBookTest, IndexesCountUpFromTheTagAndWrapAt65535)
{
    auto book = JVLanRequestBook::create();
    EXPECT_EQ(book->nextIndex(), 1);
    book->setTag(65533);
    EXPECT_EQ(book->nextIndex(), 65534);
    EXPECT_EQ(book->nextIndex(), 0);
    EXPECT_EQ(book->tag(), 65535);
}

} // namespace
