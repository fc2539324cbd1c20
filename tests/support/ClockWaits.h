#pragma once
// Waits that move the manual clock while real answers arrive.

#include <functional>

class ManualClock;

namespace testsupport {

// No URL load and no peer exchange (PeerActivity: the air, LAN, MQTT,
// simulated devices) is under way, so moving a manual clock now races
// no answer.
bool peersQuiet();

// Runs the main queue until `done()` holds, for at most `seconds` of real
// time, moving `clock` on by `step` between short real waits, but only
// while peersQuiet(): a time-out on the clock then never races an answer
// still on its way or a peer's real-time work. For waits on animations or timers that also
// need real answers (the cloud, a broker).
bool waitMovingClock(ManualClock& clock, const std::function<bool()>& done, double step = 0.05, double seconds = 30.0);

// Moves `clock` on by `seconds` once peersQuiet() (running the
// main queue meanwhile, for at most `maxRealWait` seconds of real time), so
// a screen's settle on a loaded machine never times out a cloud answer that
// is merely slow.
void advanceAfterLoads(ManualClock& clock, double seconds, double maxRealWait = 10.0);

// Moves `clock` on by `seconds` in steps of `step`, each once no URL load
// or peer exchange is under way, running the main queue after each: timers and polls on the
// clock run as they would, the answers they asked for land before the next
// step, and how far the clock goes depends on nothing but the arguments.
// For "nothing more happens until past the time-out": move, then check once.
void advanceInSteps(ManualClock& clock, double seconds, double step, double maxRealWaitPerStep = 10.0);

} // namespace testsupport
