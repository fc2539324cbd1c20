#pragma once
// A virtual X display for tests and benchmarks that show real web pages:
// starts `Xvfb` on a display number it picks itself (-displayfd, so two
// programs never collide and nothing waits on a guess), points DISPLAY at
// it and stops it when the program ends. Every program gets its own, even
// on a desktop, so runs behave the same everywhere.
//
//   ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb is needed";
//
// Thread-safety: call from the main thread before the web engine starts.

#include <optional>
#include <string>

namespace testsupport {

// The display name (":N") once it is up; nothing when Xvfb cannot start.
// Later calls answer the same display.
std::optional<std::string> startVirtualDisplay();

} // namespace testsupport
