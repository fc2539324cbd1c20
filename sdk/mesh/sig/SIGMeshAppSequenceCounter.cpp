#include "sdk/mesh/sig/SIGMeshAppSequenceCounter.h"

#include <memory>

#include "foundation/crypto/JVInstallKey.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/mesh/sig/MeshSecurityStore.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"

namespace sigkit {

Status openAppSequenceCounter(MeshStateManager& stateManager)
{
    if (stateManager.sequenceNumber())
        return {};
    JV_TRY(Bytes key, JVInstallKey::keyNamed("sigmesh-sequence"));
    key.resize(16);
    std::string directory = ProcessInfo::processInfo()->dataRoot() + "/Library/SIGMesh";
    JV_TRY(auto store, MeshKVSecurityStore::open(directory, key));
    auto counter = std::make_shared<SequenceNumber>(store);
    JV_TRY_STATUS(counter->open());
    // Its store alone may be a copy brought back, or shared with a second
    // process: SEQs come from the cloud's blocks.
    counter->keepToBlocks();
    stateManager.setSequenceNumber(counter);
    return {};
}

} // namespace sigkit
