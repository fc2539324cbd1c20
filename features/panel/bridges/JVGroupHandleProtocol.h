#pragma once
// JVGroupHandleProtocol: the service that shows a mesh device's local group
// page, found with JVModule::serviceOfProtocol<JVGroupHandleProtocol>().
// This app registers none yet (it has no mesh stack); panels then hear
// "not available".
//
// Thread rule: main queue.
#include "platform/foundation/Value.h"

class JVGroupHandleProtocol {
public:
    static constexpr const char* kProtocolName = "JVGroupHandleProtocol";
    virtual ~JVGroupHandleProtocol() = default;
    // queryData: what the page reads (the device id as "devId", the local
    // group address and vendor ids); isNav: pushed in a navigation screen.
    virtual void presentMeshLocalGroupWithQueryData(const Value& queryData, bool isNav) = 0;
};
