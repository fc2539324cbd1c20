#pragma once
// JVDeviceDetailModuleConfigProtocol: a brand's say over the settings page.
// A brand that shares devices only from its own pages registers a service
// that answers true to hideDeviceShareElement; without one the share row
// shows for managers.
//
// Thread-safety: main queue only.

class JVDeviceDetailModuleConfigProtocol {
public:
    static constexpr const char* kProtocolName = "JVDeviceDetailModuleConfigProtocol";
    virtual ~JVDeviceDetailModuleConfigProtocol() = default;
    virtual bool hideDeviceShareElement() { return false; }
};
