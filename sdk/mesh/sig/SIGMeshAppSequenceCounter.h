#pragma once
// The phone's own SEQ counter for SIG meshes, opened once per process from
// one sealed store. Logging in to a home's mesh and activating devices both
// need it; they must open the same store, or a restart could send from a
// lower SEQ that nodes drop as a replay. It keeps to SEQ blocks the cloud
// recorded (JarvoSmartSIGMeshManager::cloudSourceAddress grants them).
//
// Thread-safety: call on the main queue.

#include "platform/foundation/NSError.h"

class MeshStateManager;

namespace sigkit {

// Gives `stateManager` the app's counter unless it has one; an error when
// the store or its key cannot be opened (then nothing may be sent).
Status openAppSequenceCounter(MeshStateManager& stateManager);

} // namespace sigkit
