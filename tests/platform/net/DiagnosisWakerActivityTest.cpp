// A diagnosis probe waiting for its answer counts as a peer exchange, so a
// test moving its clock between short real waits does not time out an
// answer a loaded machine is still delivering; the count ends when the
// answer is in hand or the deadline passed, not when something else woke
// the wait.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/net/diagnosis/JVDiagnosisWaker.h"

namespace {

struct DatagramPair {
    DatagramPair() { ::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds); }
    ~DatagramPair()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2] { -1, -1 };
};

TEST(DiagnosisWakerActivity, AWaitCountsUntilItsAnswerOrDeadline)
{
    auto clock = ManualClock::install();
    const std::size_t before = PeerActivity::runningCount(PeerLink::Lan);
    DatagramPair pair;
    JVDiagnosisWaker waker;

    waker.arm(3.0);
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), before + 1) << "armed: an answer is awaited";
    char byte = 0;
    ASSERT_EQ(::send(pair.fds[1], "x", 1, 0), 1);
    EXPECT_TRUE(waker.waitFor(pair.fds[0], POLLIN) & POLLIN);
    ASSERT_EQ(::recv(pair.fds[0], &byte, 1, 0), 1);
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), before + 1) << "a stray datagram is not the answer";
    ASSERT_EQ(::send(pair.fds[1], "a", 1, 0), 1);
    EXPECT_TRUE(waker.waitFor(pair.fds[0], POLLIN) & POLLIN);
    ASSERT_EQ(::recv(pair.fds[0], &byte, 1, 0), 1);
    waker.answered();
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), before) << "the answer ends it";

    waker.arm(3.0);
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), before + 1);
    clock->advance(3.0);
    EXPECT_EQ(waker.waitFor(pair.fds[0], POLLIN), 0) << "no answer: the deadline on the clock";
    EXPECT_EQ(PeerActivity::runningCount(PeerLink::Lan), before) << "the deadline ends it";
}

} // namespace
