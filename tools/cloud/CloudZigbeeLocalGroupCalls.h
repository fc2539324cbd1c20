#pragma once
// CloudZigbeeLocalGroupCalls: the partners of a Zigbee sub-device in its
// gateway's local group (docs/protocols.md, section 62):
// "jarvo.m.device.group.dev.list" 1.0 lists the sub-devices of the
// device's gateway and category in the home, each "checked" when it is one
// of the device's partners; "jarvo.m.device.group.relations.save" 1.0
// replaces the partner list, the device itself included. Only the home's
// owner and administrators save; every partner must be a device of the
// home behind the same gateway.
//
// Thread-safety: as the store.

class LocalCloud;

class CloudZigbeeLocalGroupCalls {
public:
    // The store's document kind; id: the device, body {"devIds": [...]}.
    static constexpr const char* kKind = "zigbee-local-group";
    static void registerInto(LocalCloud& cloud);
};
