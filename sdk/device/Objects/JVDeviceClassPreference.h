#pragma once
// JVRegisterPreferredDevice: registers a device class before those
// registered earlier, so a kit replaces a stand-in for its kind (the
// Bluetooth LE kit's class before the pending one of programs without it).
//
// Thread-safety: as JVRegisterDevice.

#include "sdk/device/Objects/JarvoSmartDevice.h"

void JVRegisterPreferredDevice(std::string className, JVCanHandleMessage canHandleMessage);
