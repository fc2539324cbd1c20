#pragma once
// MeshBearer: the GATT link the mesh stack writes to; the seam between the
// protocol and the Bluetooth layer.
//
// The provisioning states write to the provisioning service's Data In
// (0x2ADB), a proxy connection to the proxy service's Data In (0x2ADD);
// notifications of the Data Out characteristics come back through the
// owner's handleRecivedData. Tests put a scripted device behind it.
//
// Thread-safety: called on the main queue.

#include <cstddef>

#include "platform/foundation/Bytes.h"

class MeshBearer {
public:
    virtual ~MeshBearer() = default;
    // One write without response.
    virtual void writeData(const Bytes& value) = 0;
    // The largest value one write without response may carry.
    virtual std::size_t maximumWriteLength() const = 0;
};
