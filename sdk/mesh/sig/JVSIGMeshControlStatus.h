#pragma once
// JVSIGMeshControlStatus: what a node's control status tells the app, read
// from its opcode (2 bytes, as the parser holds it: a vendor opcode keeps
// its company's second byte as the payload's first) and its parameters.
// Values travel little-endian and are handed on most significant byte
// first. Where a status carries a transition, the target is taken: it is
// the state the node is going to, as the app asked.
//
//   82 04  Generic OnOff: 1 byte as it is, longer: byte 1 (the target)
//   82 4E  Light Lightness: 2 bytes present; 5 (or 4): bytes 2-3, target;
//          3 bytes is no status
//   82 66  Light CTL Temperature: under 6 bytes bytes 0-1, else bytes 4-5
//   82 60  Light CTL: its CTL lightness dropped, then as 82 66
//   82 78  Light HSL: 6 bytes or more, lightness, hue, saturation
//   CD D0  vendor: 2 bytes, the light mode; else the data after byte 0
//
//   auto status = JVSIGMeshControlStatus::read(opcode, payload);
//   if (status.kind == JVSIGMeshControlStatus::Kind::Lightness) ... status.value
//
// Thread-safety: pure.

#include "platform/foundation/Bytes.h"

struct JVSIGMeshControlStatus {
    enum class Kind { None, OnOff, Lightness, Temperature, HSL, LightMode, Vendor };

    Kind kind { Kind::None };
    // OnOff, Lightness, Temperature, LightMode and Vendor.
    Bytes value;
    // HSL.
    Bytes hue;
    Bytes saturation;
    Bytes lightness;

    static JVSIGMeshControlStatus read(const Bytes& opcode, const Bytes& payload);
};
