// The face service's intake queue: pictures are looked at in order on the
// queue's own thread, a full queue refuses the next one, and stopping drops
// what still waits.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "tools/cloud/face/CloudFaceIntakeQueue.h"

TEST(CloudFaceIntakeQueue, AFullQueueRefusesTheNextPictureAndTheRestComeInOrder)
{
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::vector<std::int64_t> handled;
    bool first = true;
    CloudFaceIntakeQueue queue(
        [&](const CloudFaceIntakeQueue::Job& job) {
            if (first) {
                first = false;
                started.set_value();
                released.wait();
            }
            std::lock_guard guard(lock);
            handled.push_back(job.time);
        },
        3);
    ASSERT_TRUE(queue.offer({ "cam", 0, {} }));
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The first is being looked at; three more wait, a fourth finds no room.
    for (std::int64_t t = 1; t <= 3; ++t)
        EXPECT_TRUE(queue.offer({ "cam", t, {} })) << t;
    EXPECT_FALSE(queue.offer({ "cam", 4, {} }));
    EXPECT_FALSE(queue.waitIdle(0)) << "busy while the first is looked at";
    release.set_value();
    ASSERT_TRUE(queue.waitIdle(30));
    EXPECT_EQ(handled, (std::vector<std::int64_t> { 0, 1, 2, 3 }));
    EXPECT_TRUE(queue.offer({ "cam", 5, {} })) << "room again";
    ASSERT_TRUE(queue.waitIdle(30));

    queue.stop();
    EXPECT_FALSE(queue.offer({ "cam", 6, {} })) << "a stopped queue takes nothing";
    std::lock_guard guard(lock);
    EXPECT_EQ(handled.size(), 5u);
}
