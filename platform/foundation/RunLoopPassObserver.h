#pragma once
// The main run loop's pass observer: told on the main thread when the run
// loop starts (true) and ends (false) each task it runs, nested runs
// included. The stall monitor's stand-in for run-loop observers. One at a
// time; nullptr removes it. It runs inside every pass, so it must be cheap
// (a flag and a clock reading).
//
// Thread-safety: set from any thread.

using RunLoopPassObserver = void (*)(bool entering);

void setRunLoopPassObserver(RunLoopPassObserver observer);
