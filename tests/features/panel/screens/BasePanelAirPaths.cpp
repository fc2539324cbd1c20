#include "tests/sdk/ble/BLEAirWorld.h"

namespace bleairtest {

const char* airProgram() { return BLEAIR_PATH; }
const char* nodeProgram() { return BLENODE_PATH; }

}
