#pragma once
// MeshAddressTypes: the class of a 16-bit mesh address.
//
//   MeshAddressTypes::convertTypeFromData(Bytes { 0xC0, 0x00 })   // Group
//
// Anything not 2 bytes of a known range is unicast, or unassigned when
// empty. Thread-safety: pure.

#include <cstdint>

#include "platform/foundation/Bytes.h"

class MeshAddressTypes {
public:
    enum Type : unsigned { Unassigned = 0, Unicast = 1, Virtual = 2, Group = 3, AllNodes = 4 };

    static Type convertTypeFromData(const Bytes& address)
    {
        if (address.empty() || (address.size() == 2 && address[0] == 0 && address[1] == 0))
            return Unassigned;
        if (address.size() != 2)
            return Unicast;
        if (address[0] < 0x80)
            return Unicast;
        if (address[0] < 0xC0)
            return Virtual;
        if (address[0] == 0xFF && address[1] == 0xFF)
            return AllNodes;
        return Group;
    }
};
