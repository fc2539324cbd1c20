#pragma once
// UIJourneyPeers: the world's peers a journey freezes and lets go on, as a
// person on a bad day meets them: {"freeze": "cloud"} stops the cloud's
// process where it stands (SIGSTOP: its sockets stay open, nothing is
// answered), {"thaw": "cloud"} lets it go on (SIGCONT). The run command
// names the peers' processes in JV_WORLD_PEERS ("cloud=4711 broker=4712").
//
//   if (auto stopped = UIJourneyPeers::freeze("cloud"); !stopped) ...
//   UIJourneyPeers::thawAll();   // the journey ends: nothing stays frozen
//
// Thread-safety: main thread only.

#include <string>

#include "platform/foundation/NSError.h"

namespace UIJourneyPeers {

inline constexpr const char* kPeersVariable = "JV_WORLD_PEERS";

// An error when the world names no such peer or the signal cannot go.
Status freeze(const std::string& peer);
Status thaw(const std::string& peer);
// Lets every peer a journey froze go on.
void thawAll();

} // namespace UIJourneyPeers
