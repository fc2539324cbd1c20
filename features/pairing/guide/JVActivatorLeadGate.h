#pragma once
// JVActivatorLeadGate: whether the new-user guide is due and, when it is,
// the guide itself: with the new pairing interaction switched on
// remotely, the cloud's guide pages laid over the main window. Both the
// category browser (before it builds itself) and the home tab (over an
// empty home, by the pairing service) go through here.
//
//   JVActivatorLeadGate::offer("JVHomeIndexViewController", [](bool shown) { ... });
//
// `done` runs exactly once: true after the user closed the guide, false
// when none was shown (switch off, no pages, the cloud failed, or the
// named screen is no longer on top when the pages arrive).
//
// Thread rule: main queue; `done` on the main queue.

#include <functional>
#include <memory>
#include <string>

class JVPairingCatalogService;

class JVActivatorLeadGate {
public:
    // `screen`: the class name of the screen the guide must cover (empty:
    // whatever is on top).
    static void offer(const std::string& screen, std::function<void(bool shown)> done,
        std::shared_ptr<JVPairingCatalogService> service = nullptr);
};
