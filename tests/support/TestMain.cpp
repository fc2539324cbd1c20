#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"

int main(int argc, char** argv)
{
    // The test thread is the main thread: main-queue work runs when a test
    // drains it or advances the manual clock.
    NSRunLoop::adoptCurrentThreadAsMain();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
