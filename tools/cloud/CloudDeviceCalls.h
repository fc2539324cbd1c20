#pragma once
// CloudDeviceCalls: the local cloud's device calls: a device's record, its
// product, renaming, removal and reset, data-point publishing and reports,
// sub-devices of a gateway, position, icon, the shared lists and a home's
// detail. Every call needs a session; docs/protocols.md, section 15, lists
// each with its parameters, answer and refusals.
//
// Refusals: a device the caller may not see is "NOT_EXISTS" (its existence
// is not told), a change that needs the home's owner or an admin is
// "PERMISSION_DENIED", a publish to an offline device is "GW_OFFLINE", bad
// parameters are "PARAM_ERROR".
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudDeviceCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
