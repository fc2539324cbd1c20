#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"

namespace meshairtest {

const char* airProgram() { return BLEAIR_PATH; }
const char* meshNodeProgram() { return MESHNODE_PATH; }

}
