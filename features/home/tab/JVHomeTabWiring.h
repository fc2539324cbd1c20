#pragma once
// Connects the home tab's controller to the screens and actions that stand
// beside it: tile taps, quick items (tapped or held) and folds go to the
// tile actions (panel opening, value dialogs, quick-operation views), the no-home state shows the no-home screen, and
// the switcher route opens the home drop-down. The home module installs it
// once; tests that bring their own hooks replace them afterwards.
//
// Thread-safety: main thread.

namespace JVHomeTabWiring {

void install();

} // namespace JVHomeTabWiring
