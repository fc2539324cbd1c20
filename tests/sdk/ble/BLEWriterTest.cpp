// The writer's pacing, order and time-outs on the manual clock, with a
// write function of the test's own in place of the radio.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLETransmitter.h"
#include "sdk/ble/transport/JVBLEWriteService.h"

namespace {

struct WriterLog {
    std::mutex lock;
    std::vector<std::pair<int, double>> writes;  // request tag, clock time
    std::vector<std::string> ends;

    std::size_t count()
    {
        std::lock_guard guard(lock);
        return writes.size();
    }
};

std::shared_ptr<JVBLERequest> writerRequest(const std::shared_ptr<WriterLog>& log, int tag, std::size_t frameSize,
    bool expectsAnswer, int command = 6)
{
    auto r = std::make_shared<JVBLERequest>();
    r->requestType = 1;
    r->data = Bytes(frameSize, std::uint8_t(tag));
    r->secType = command;
    r->expectsAnswer = expectsAnswer;
    r->uuid = "u" + std::to_string(tag);
    r->write = [log, tag](const Bytes&, std::function<void(const std::optional<NSError>&)> done) {
        {
            std::lock_guard guard(log->lock);
            log->writes.push_back({ tag, Clock::current().monotonicNow() });
        }
        done(std::nullopt);
    };
    r->success = [log, tag](const Bytes&) { log->ends.push_back(std::to_string(tag) + " ok"); };
    r->failure = [log, tag](const NSError& e) { log->ends.push_back(std::to_string(tag) + " " + std::to_string(e.code())); };
    return r;
}

// Lets the writer's queue and the main queue settle without moving time:
// until a run of both changes nothing the log shows.
void writerSettle(const JVBLEWriteService& writer, const std::shared_ptr<WriterLog>& log, std::size_t writes)
{
    NSRunLoop::runUntil([&] { return log->count() >= writes; }, 5.0);
    auto seen = [&] {
        std::lock_guard guard(log->lock);
        return std::pair { log->writes.size(), log->ends.size() };
    };
    // A write runs inside a task of the queue, and what it leads to (the
    // next write, a pause's timer) is queued by that task: a pass queued
    // while it ran can end before its follower, so quiet takes two passes.
    for (auto before = seen();; before = seen()) {
        writer.waitForQueue();
        NSRunLoop::runUntilIdle();
        writer.waitForQueue();
        NSRunLoop::runUntilIdle();
        if (seen() == before)
            return;
    }
}

} // namespace

TEST(BLEWriter, PausesTenMillisecondsAfterEveryThirdSubpackage)
{
    auto clock = ManualClock::install();
    auto writer = std::make_shared<JVBLEWriteService>();
    auto log = std::make_shared<WriterLog>();
    // 7 subpackages: 16 bytes in the first, 19 in each after.
    std::size_t frame = 16 + 19 * 6;
    ASSERT_EQ(JVBLESubpackageEncoder(Bytes(frame), 0, 0).count(), 7u);
    writer->addRequest(writerRequest(log, 1, frame, false));
    const std::pair<double, std::size_t> steps[] = { { 0, 3 }, { 0.009, 3 }, { 0.001, 6 }, { 0.010, 7 } };
    for (auto [advance, written] : steps) {
        clock->advance(advance);
        writerSettle(*writer, log, written);
        EXPECT_EQ(log->count(), written) << "after " << advance;
    }
    EXPECT_EQ(log->ends, std::vector<std::string> { "1 ok" });
}

TEST(BLEWriter, OneRequestAtATimeUntilAnsweredOrTimedOut)
{
    auto clock = ManualClock::install();
    auto writer = std::make_shared<JVBLEWriteService>();
    auto log = std::make_shared<WriterLog>();
    auto first = writerRequest(log, 1, 10, true);
    auto second = writerRequest(log, 2, 10, true);
    auto upgrade = writerRequest(log, 3, 10, true, 15);
    writer->addRequest(first);
    writer->addRequest(second);
    writer->addRequest(upgrade);
    writerSettle(*writer, log, 1);
    EXPECT_EQ(log->count(), 1u) << "the second waits for the first's answer";
    first->succeed({ 0 });
    writerSettle(*writer, log, 2);
    EXPECT_EQ(log->count(), 2u);
    clock->advance(4.9);
    writerSettle(*writer, log, 2);
    EXPECT_EQ(log->count(), 2u);
    clock->advance(0.2);
    writerSettle(*writer, log, 3);
    EXPECT_EQ(log->count(), 3u) << "the second timed out and the third went";
    // Upgrade packets have no time-out.
    clock->advance(60);
    writerSettle(*writer, log, 3);
    EXPECT_EQ(log->ends, (std::vector<std::string> { "1 ok", "2 " + std::to_string(JVBLEWriteService::kTimeoutCode) }));
    second->succeed({ 0 });
    writer->failRequestsOf("u3", NSError("test", 9, "gone"));
    writerSettle(*writer, log, 3);
    EXPECT_EQ(log->ends, (std::vector<std::string> { "1 ok", "2 408", "3 9" })) << "each ends once";
    EXPECT_EQ(writer->pendingCount(), 0u);
}

TEST(BLEWriter, AFailedWriteEndsTheRequestAndTheNextGoes)
{
    auto clock = ManualClock::install();
    auto writer = std::make_shared<JVBLEWriteService>();
    auto log = std::make_shared<WriterLog>();
    auto broken = writerRequest(log, 1, 60, true);
    broken->write = [](const Bytes&, std::function<void(const std::optional<NSError>&)> done) {
        done(NSError("CoreBLEErrorDomain", 403, "write failed"));
    };
    writer->addRequest(broken);
    writer->addRequest(writerRequest(log, 2, 5, false));
    writerSettle(*writer, log, 1);
    EXPECT_EQ(log->ends, (std::vector<std::string> { "1 403", "2 ok" }));
    auto empty = writerRequest(log, 3, 0, false);
    writer->addRequest(empty);
    NSRunLoop::runUntil([&] { return log->ends.size() == 3; }, 5.0);
    EXPECT_EQ(log->ends.back(), "3 1501") << "an empty frame cannot go";
}

// The service that made a request keeps it (its open requests) and the
// request's blocks often hold that service: once the request ends, by any
// road, it lets go of its blocks so the two do not keep each other alive.
TEST(BLEWriter, AnEndedRequestLetsGoOfWhatItsBlocksHold)
{
    struct Keeper {
        std::shared_ptr<JVBLERequest> open;
    };
    enum class End { Answered, TimedOut, WriteFailed, LinkGone, AllGone };
    const std::pair<End, std::string> cases[] = { { End::Answered, "1 ok" }, { End::TimedOut, "1 408" },
        { End::WriteFailed, "1 403" }, { End::LinkGone, "1 9" }, { End::AllGone, "1 7" } };
    for (const auto& [end, outcome] : cases) {
        auto clock = ManualClock::install();
        auto writer = std::make_shared<JVBLEWriteService>();
        auto log = std::make_shared<WriterLog>();
        auto keeper = std::make_shared<Keeper>();
        std::weak_ptr<Keeper> watched = keeper;
        {
            auto request = writerRequest(log, 1, 10, true);
            if (end == End::WriteFailed)
                request->write = [log](const Bytes&, std::function<void(const std::optional<NSError>&)> done) {
                    {
                        std::lock_guard guard(log->lock);
                        log->writes.push_back({ 1, Clock::current().monotonicNow() });
                    }
                    done(NSError("CoreBLEErrorDomain", 403, "write failed"));
                };
            auto success = request->success;
            auto failure = request->failure;
            request->success = [keeper, success](const Bytes& answer) { success(answer); };
            request->failure = [keeper, failure](const NSError& error) { failure(error); };
            keeper->open = request;
            writer->addRequest(request);
            writerSettle(*writer, log, 1);
            switch (end) {
            case End::Answered:
                request->succeed({ 0 });
                break;
            case End::TimedOut:
                clock->advance(JVBLEWriteService::kTimeout + 0.1);
                break;
            case End::WriteFailed:
                break;
            case End::LinkGone:
                writer->failRequestsOf("u1", NSError("test", 9, "gone"));
                break;
            case End::AllGone:
                writer->failAll(NSError("test", 7, "the air is gone"));
                break;
            }
        }
        keeper.reset();
        writerSettle(*writer, log, 1);
        EXPECT_EQ(log->ends, std::vector<std::string> { outcome }) << "ends once: " << outcome;
        EXPECT_EQ(writer->pendingCount(), 0u) << outcome;
        EXPECT_TRUE(watched.expired()) << "the ended request still holds its service: " << outcome;
    }
}

// A request added while the writer's queue is still busy is in line at
// once: the link's end or the radio's end that comes before the queue's
// turn fails it, it never goes out, and the writer is free for the next.
TEST(BLEWriter, ARequestAddedBeforeTheQueuesTurnEndsWithTheLinkOrTheRadio)
{
    struct Case {
        const char* what;
        std::function<void(JVBLEWriteService&)> end;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        { "the link ends", [](JVBLEWriteService& w) { w.failRequestsOf("u2", NSError("test", 9, "gone")); },
            { "1 ok", "2 9", "3 ok" } },
        { "the radio ends", [](JVBLEWriteService& w) { w.failAll(NSError("test", 7, "the air is gone")); },
            { "1 7", "2 7", "3 ok" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clock = ManualClock::install();
        auto writer = std::make_shared<JVBLEWriteService>();
        auto log = std::make_shared<WriterLog>();
        // The first request's write holds the writer's queue until released.
        auto release = std::make_shared<std::promise<void>>();
        auto first = writerRequest(log, 1, 5, false);
        first->write = [log, held = release->get_future().share()](const Bytes&,
                           std::function<void(const std::optional<NSError>&)> done) {
            {
                std::lock_guard guard(log->lock);
                log->writes.push_back({ 1, Clock::current().monotonicNow() });
            }
            held.wait();
            done(std::nullopt);
        };
        writer->addRequest(first);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return log->count() == 1; }, 10.0));
        writer->addRequest(writerRequest(log, 2, 5, true));
        c.end(*writer);
        release->set_value();
        writerSettle(*writer, log, 1);
        writer->addRequest(writerRequest(log, 3, 5, false));
        writerSettle(*writer, log, 2);
        auto ends = log->ends;
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, c.ends);
        std::vector<int> written;
        for (const auto& [tag, at] : log->writes)
            written.push_back(tag);
        EXPECT_EQ(written, (std::vector<int> { 1, 3 })) << "the ended request never goes out";
        EXPECT_EQ(writer->pendingCount(), 0u);
    }
}

TEST(BLEWriter, ARequestOfNoKnownFamilyIsDroppedAndTheNextGoes)
{
    auto clock = ManualClock::install();
    EXPECT_EQ(JVBLERequest().requestType, 0) << "a new record names no family";
    auto writer = std::make_shared<JVBLEWriteService>();
    auto log = std::make_shared<WriterLog>();
    auto blank = writerRequest(log, 1, 10, true);
    blank->requestType = 0;
    auto unknown = writerRequest(log, 2, 10, true);
    unknown->requestType = 5;
    auto plus = writerRequest(log, 3, 10, true);
    plus->requestType = 4;
    writer->addRequest(blank);
    writer->addRequest(unknown);
    writer->addRequest(plus);
    writerSettle(*writer, log, 1);
    ASSERT_EQ(log->count(), 1u) << "only the plus request is written";
    EXPECT_EQ(log->writes[0].first, 3);
    plus->succeed({ 0 });
    writerSettle(*writer, log, 1);
    EXPECT_EQ(log->ends, (std::vector<std::string> { "1 1501", "2 1501", "3 ok" })) << "each ends once, in order";
    EXPECT_EQ(writer->pendingCount(), 0u);
}
