#pragma once
// JVDiagnosisWaker: a blocking wait on a socket that ends when the socket
// is ready or a deadline on the platform clock passes, whichever is first.
// The diagnosis probes block a background thread for their answers; their
// time-outs still run on the installed clock, so a test moves them with
// ManualClock::advance() instead of waiting real seconds. From arm() until
// answered() or the deadline, the waker counts as a peer exchange under way
// (PeerActivity), for at most 1.5 s of real time: a test does not move its
// clock past an answer a loaded machine is still delivering, and a peer
// that never answers still times out.
//
//   JVDiagnosisWaker waker;
//   waker.arm(3.0);
//   while (short ready = waker.waitFor(fd, POLLIN))   // 0: the deadline passed
//       if (isTheAnswer(read(fd))) { waker.answered(); break; }
//
// Thread-safety: one thread waits; the clock's task that wakes it may run
// on any thread.

#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"

class JVDiagnosisWaker {
public:
    JVDiagnosisWaker();
    ~JVDiagnosisWaker();
    JVDiagnosisWaker(const JVDiagnosisWaker&) = delete;
    JVDiagnosisWaker& operator=(const JVDiagnosisWaker&) = delete;

    // A new deadline `seconds` from now; the previous one no longer counts.
    void arm(TimeInterval seconds);
    bool expired() const;
    // The events of `fd` among `events`, or 0 once the deadline passed.
    short waitFor(int fd, short events);
    // The answer is in hand: the exchange is no longer under way.
    void answered();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::optional<PeerActivity::Hold> m_answerHold;
};
