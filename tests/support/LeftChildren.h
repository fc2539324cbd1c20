#pragma once
// Child processes still running when a test program ends (the web engine's
// helpers, which outlive their parent and write their caches on the way
// out): ended before the program's data root goes, so none writes into it
// after it is removed.
//
//   int status = RUN_ALL_TESTS();
//   ProcessExit::stopWorkers();
//   testsupport::endLeftChildren();

namespace testsupport {

// Asks each child of this process to end, waits up to `seconds` (real
// time) for all of them, then kills the rest. Returns how many there were.
int endLeftChildren(double seconds = 5.0);

} // namespace testsupport
