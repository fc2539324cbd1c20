#include "platform/net/diagnosis/JVDiagnosisWaker.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/foundation/WorkerActivity.h"

namespace {
constexpr double kAnswerHoldSeconds = 1.5;
} // namespace

struct JVDiagnosisWaker::State {
    int wake { -1 };
    std::atomic<std::uint64_t> generation { 0 };
    std::atomic<bool> expired { false };
};

JVDiagnosisWaker::JVDiagnosisWaker()
    : m_state(std::make_shared<State>())
{
    m_state->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

JVDiagnosisWaker::~JVDiagnosisWaker()
{
    // The clock task holds the state weakly: once it is gone, a late
    // deadline writes nowhere.
    ++m_state->generation;
    if (m_state->wake >= 0)
        ::close(m_state->wake);
    m_state->wake = -1;
}

void JVDiagnosisWaker::arm(TimeInterval seconds)
{
    const std::uint64_t generation = ++m_state->generation;
    m_state->expired = false;
    m_answerHold.emplace(PeerLink::Lan, kAnswerHoldSeconds);
    // The caller reads its send time next: a test's clock move that began
    // before the hold would otherwise land inside the measured wait.
    Clock::current().waitWhileMoving();
    std::uint64_t drained = 0;
    while (::read(m_state->wake, &drained, sizeof drained) > 0) { }
    std::weak_ptr<State> weak = m_state;
    DispatchQueue::global()->after(seconds, [weak, generation] {
        auto state = weak.lock();
        if (!state || state->generation != generation)
            return;
        state->expired = true;
        std::uint64_t one = 1;
        if (state->wake >= 0)
            [[maybe_unused]] auto n = ::write(state->wake, &one, sizeof one);
    });
}

bool JVDiagnosisWaker::expired() const { return m_state->expired; }

void JVDiagnosisWaker::answered() { m_answerHold.reset(); }

short JVDiagnosisWaker::waitFor(int fd, short events)
{
    // What wakes the wait may not be the answer (a stray datagram, another
    // program's ICMP on a raw socket): the hold lasts until the caller has
    // its answer or the deadline passed.
    for (;;) {
        if (m_state->expired) {
            m_answerHold.reset();
            return 0;
        }
        pollfd fds[2] = { { fd, events, 0 }, { m_state->wake, POLLIN, 0 } };
        int n;
        {
            // The answer or the clock wakes it: no work of its own meanwhile.
            WorkerActivity::Waiting waiting;
            n = ::poll(fds, 2, -1);
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_answerHold.reset();
            return 0;
        }
        if (fds[0].revents)
            return fds[0].revents;
    }
}
