#pragma once
// Waits that move the manual clock while real answers arrive.

#include <functional>

class ManualClock;

namespace testsupport {

// No URL load and no peer exchange (PeerActivity: the air, LAN, MQTT,
// simulated devices) is under way, so moving a manual clock now races
// no answer.
bool peersQuiet();

// Runs the main queue until `done()` holds. The clock moves on by `step`
// only while `done()` does not hold and workQuiet() with nothing on the main
// queue ready: an answer or a queue's work never races a time-out, and how
// far the clock goes depends on what the peers sent, not on real time.
// `seconds` of real time is only a safety net (the wait then fails). Before
// each step the sockets get `quietRealWait` of real time: a test whose peer
// answers late on a link that holds nothing (a camera's keep-alives, a
// delayed answer) passes a longer one.
bool waitMovingClock(ManualClock& clock, const std::function<bool()>& done, double step = 0.05, double seconds = 30.0,
    double quietRealWait = 0.001);

// Moves `clock` on by `seconds` once settleWork() (running the main queue
// meanwhile, for at most `maxRealWait` seconds of real time), so a screen's
// settle on a loaded machine never times out a cloud answer that is merely
// slow, nor a queue's work. Work still under way past the bound fails the
// test and the clock stays.
void advanceAfterLoads(ManualClock& clock, double seconds, double maxRealWait = 10.0);

// Moves `clock` on by `seconds` in steps of `step`, each once settleWork()
// (no URL load, peer exchange or queue task under way), running the main
// queue after each: timers and polls on the clock run as they would, the
// answers they asked for land before the next step, and how far the clock
// goes depends on nothing but the arguments. Work still under way past
// `maxRealWaitPerStep` fails the test and the clock stops there.
// For "nothing more happens until past the time-out": move, then check once.
void advanceInSteps(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep = 10.0);

// peersQuiet(), and no task of the global or serial queues is waiting or
// running (WorkerActivity): a link's handling, a decode, a file write.
bool workQuiet();

// Runs the main queue until workQuiet() and nothing on the main queue is
// ready, for at most `maxRealWait` seconds of real time: what a screen asked
// of the cloud, the devices and its own threads has come back and been
// handed on. For "nothing more came of it" after a peer answered, and for
// the end of a test that closed a screen: settle, then check once.
bool settleWork(double maxRealWait = 10.0);

// As settleWork(), and until `atRest()` holds at the same moment (the
// screens' animations ended, a frame made after a change is shown): the
// screen is judged once nothing more is on its way, never after a fixed
// wait.
bool settleWorkAnd(const std::function<bool()>& atRest, double maxRealWait = 10.0);

// As settleWork(), for a test whose peer holds a call on purpose: waits
// only for the queues' tasks and the main queue.
bool settleQueues(double maxRealWait = 10.0);

// Until `done()`, at most `maxSteps` times: settleWork() (at most
// `maxRealWaitPerStep`), then move `clock` on by `step`. The clock never
// overtakes work still running in real time, and how far it goes depends
// only on the arguments and on what `done()` sees.
bool advanceUntil(ManualClock& clock, const std::function<bool()>& done, double step, int maxSteps,
    double maxRealWaitPerStep = 10.0);

// Moves `clock` on by `seconds` in steps of `step`, each after
// settleWork(): for "nothing more happens until past the bound" where the
// work runs on the queues' threads too (a stream's frames, a link's timers).
void advanceSettled(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep = 10.0);

} // namespace testsupport
