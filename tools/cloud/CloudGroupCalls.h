#pragma once
// CloudGroupCalls: the local cloud's group calls: candidate devices,
// creating product, Zigbee and standard groups, renaming, saving members,
// dismissing, publishing group data points, reading a group and its icon.
// Every call needs a session; docs/protocols.md, section 15, lists each.
//
// Rights: creating, changing and dismissing a group needs the home's owner
// or an admin ("PERMISSION_DENIED"); a group the caller may not see is
// "NOT_EXISTS"; members must be devices of the group's home and product
// ("PARAM_ERROR").
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudGroupCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
