#pragma once
// JVBLEMeshSettings: the proprietary mesh's fixed values that the brand may
// set through the SDK's extra settings (JarvoSmartSDK::setValue) instead of
// finding them built into the program:
//
//   "bleMeshFactoryPassword"   the password unpaired nodes log in with
//                              (six ASCII digits; "839170" when unset)
//   "bleMeshLongTermKeyBases"  two hex bytes "c0d0": byte i of a new mesh's
//                              long-term key is base + i, the first base for
//                              bytes 0-7, the second for 8-15
//
// Thread-safety: reads from any thread.

#include <array>
#include <cstdint>
#include <string>

#include "sdk/mesh/blemesh/JVCryptoAction.h"

namespace JVBLEMeshSettings {

std::string factoryPassword();
std::array<std::uint8_t, 2> longTermKeyBases();
// The long-term key the bases give.
JVMeshBlock longTermKey();

} // namespace JVBLEMeshSettings
