#pragma once
// The mesh panel's bridge opens a device's local group page through the
// group service; one protocol serves every group editor, so a service
// found by its name always has the operation the caller calls.
#include "features/panel/JVGroupHandleProtocol.h"
