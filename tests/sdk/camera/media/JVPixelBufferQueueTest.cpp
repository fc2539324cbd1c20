/*
 * Exercises the frame ring and the 4 × 4 matrix helpers directly, with no view or clock. One queue
 * goes through its whole life in a single test, so each block depends on the count and indexes the
 * block before it left behind. Frames carry their number as their time, which lets the checks tell
 * them apart, and weak pointers show when the queue has dropped its reference.
 */
#include <gtest/gtest.h>

#include "sdk/camera/framework/JVMatrix4.h"
#include "sdk/camera/framework/JVPixelBufferQueue.h"

namespace {

PixelBufferRef tagged(int64_t time)
{
    auto frame = PixelBuffer::create(2, 2);
    frame->setFrameTimeMs(time);
    return frame;
}

TEST(JVPixelBufferQueueTest, RingKeepsTheOldestTenAndHandsThemOutInOrder)
{
    // Neither null nor a real queue, so the checks prove that Create itself writes the pointer.
    JVPixelBufferQueue* queue = reinterpret_cast<JVPixelBufferQueue*>(1);
    ASSERT_EQ(JVPixelBufferQueueCreate(&queue, 10), queue);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->capacity, 10);
    EXPECT_EQ(queue->count, 0);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(JVPixelBufferQueueEnQueue(queue, tagged(i)), i + 1);
    auto eleventh = tagged(10);
    std::weak_ptr<PixelBuffer> dropped = eleventh;
    EXPECT_EQ(JVPixelBufferQueueEnQueue(queue, std::move(eleventh)), kJVPixelBufferQueueFull);
    EXPECT_EQ(kJVPixelBufferQueueFull, 2147483647);
    EXPECT_TRUE(dropped.expired()) << "the refused frame is let go";
    EXPECT_EQ(queue->count, 10);

    PixelBufferRef front;
    EXPECT_EQ(JVPixelBufferQueueGetFront(queue, &front), 10);
    EXPECT_EQ(front->frameTimeMs(), 0);
    // Out in arrival order; refilling wraps around the ring.
    for (int i = 0; i < 4; ++i) {
        PixelBufferRef out;
        EXPECT_EQ(JVPixelBufferQueueDeQueue(queue, &out), 9 - i);
        EXPECT_EQ(out->frameTimeMs(), i);
    }
    // Six frames are left, so the counts returned run from 7 (i = 10) to 10 (i = 13).
    for (int i = 10; i < 14; ++i)
        EXPECT_EQ(JVPixelBufferQueueEnQueue(queue, tagged(i)), 6 + i - 9);
    // Ten writes brought the index back to 0; four more make it 4.
    EXPECT_EQ(queue->writeIndex, 4);
    for (int i = 4; i < 14; ++i) {
        PixelBufferRef out;
        JVPixelBufferQueueDeQueue(queue, &out);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->frameTimeMs(), i);
    }

    // Empty: the result is cleared and 0 comes back.
    PixelBufferRef stale = tagged(99);
    EXPECT_EQ(JVPixelBufferQueueDeQueue(queue, &stale), 0);
    EXPECT_FALSE(stale);
    stale = tagged(99);
    EXPECT_EQ(JVPixelBufferQueueGetFront(queue, &stale), 0);
    EXPECT_FALSE(stale);

    // Both indexes stand at 4 here, so the zeros checked below come from Clear.
    auto held = tagged(5);
    std::weak_ptr<PixelBuffer> watched = held;
    JVPixelBufferQueueEnQueue(queue, std::move(held));
    JVPixelBufferQueueClear(queue);
    EXPECT_EQ(queue->count, 0);
    EXPECT_EQ(queue->readIndex, 0);
    EXPECT_EQ(queue->writeIndex, 0);
    EXPECT_TRUE(watched.expired());
    JVPixelBufferQueueRelease(queue);

    JVPixelBufferQueue* none = reinterpret_cast<JVPixelBufferQueue*>(1);
    EXPECT_FALSE(JVPixelBufferQueueCreate(&none, 0));
    EXPECT_FALSE(none);
}

TEST(JVMatrix4Test, ScaleAndTranslateWorkOnRows)
{
    jvMatrix4 m;
    // Filled with 7 so that an entry the identity load skips would show.
    for (auto& row : m.m)
        for (float& v : row)
            v = 7;
    jvMatrixLoadIdentity(&m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
    jvMatrixScale(&m, 2, 3, 4);
    jvMatrixTranslate(&m, 0.5f, -0.25f, 1);
    // Row 3 gains row0·dx + row1·dy + row2·dz.
    const float expected[4][4] = { { 2, 0, 0, 0 }, { 0, 3, 0, 0 }, { 0, 0, 4, 0 }, { 1, -0.75f, 4, 1 } };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
}

}
