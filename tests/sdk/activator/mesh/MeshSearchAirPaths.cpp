/*
 * Gives each test namespace the paths of its simulator programs, taken from macros that must
 * expand to C strings to compile.
 */
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

namespace bleairtest {

const char* airProgram() { return BLEAIR_PATH; }
const char* nodeProgram() { return BLENODE_PATH; }

}

namespace meshairtest {

const char* airProgram() { return BLEAIR_PATH; }
const char* meshNodeProgram() { return MESHNODE_PATH; }

}

namespace sigmeshtest {

const char* meshProgram() { return SIGMESHSIM_PATH; }

}
