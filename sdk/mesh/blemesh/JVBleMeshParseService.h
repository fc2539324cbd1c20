#pragma once
// JVBleMeshParseService: routes what the logged-in node relays: data-point
// reports (0xDB, 0xEB) to the hub as they are, online reports (0xDC, two
// node entries at bytes 10-13 and 14-17) to the hub once per known node,
// with that node's product type from its record's pcc.
//
// JVBLEMeshNotifyDataParseService: the two answers a node gives while it is
// paired, over the pairing channel: the address it took (0xE1) and its auth
// key and uuid in checksummed chunks (0xDF). It gathers them in the mesh
// context and posts "JVBLEMeshModifyAddress" / "JVBLEMeshRequestAuthKey"
// with a JVNotificationPayload boolean, synchronously on the thread that
// delivered the frame.
//
//   if (!JVBLEMeshNotifyDataParseService::parseBuffer(frame)) delegate->received(frame);
//
// Chunk: [index][n][n bytes][sum of index, n and the bytes]; index 0 starts,
// 0xFF ends. Chunks longer than 7 bytes or past the 100-byte buffer are
// refused; a refused or bad chunk posts nothing.
//
// Thread-safety: any thread; the context has its own lock.

#include <cstdint>
#include <memory>

#include "platform/foundation/Bytes.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

inline constexpr const char* kJVBLEMeshModifyAddress = "JVBLEMeshModifyAddress";
inline constexpr const char* kJVBLEMeshRequestAuthKey = "JVBLEMeshRequestAuthKey";

class JVBleMeshParseService {
public:
    static void parseReceivedDataWithBytes(const Bytes& frame);
    static void parseReceivedOnlineStateDataWithBytes(const Bytes& frame);
    // The current mesh home's device of that node number; nullptr for 0.
    static std::shared_ptr<JarvoSmartDeviceModel> getModelByAddress(unsigned node);
    // Characters 3-4 of the pcc in hex; 0 without them.
    static unsigned bigType(const JarvoSmartDeviceModel& device);
};

class JVBLEMeshNotifyDataParseService {
public:
    // true when the frame was consumed (an auth-key chunk).
    static bool parseBuffer(const Bytes& frame);
};
