/*
 * Hands each simulator program's path to the test support as a function returning a build-defined
 * macro.
 */
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

namespace bleairtest {

const char* airProgram() { return BLEAIR_PATH; }
const char* nodeProgram() { return BLENODE_PATH; }

}

namespace sigmeshtest {

const char* meshProgram() { return SIGMESHSIM_PATH; }

}
