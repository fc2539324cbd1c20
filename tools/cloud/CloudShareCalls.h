#pragma once
// CloudShareCalls: the local cloud's device and group sharing calls
// ("jarvo.m.sharing.*"): sharing devices and groups of a home with another
// account, the sharer's and the receiver's lists, details and names, and
// the invite-then-accept road for one device. docs/protocols.md, section
// 15, lists each.
//
// Rights: the calls of the sharer's side ("member" in the name) need the
// owner or an admin of the home; those of the receiver's side ("sharer")
// need the receiving account. Sharing to an unknown account or to oneself
// is refused; a device or group of another home is refused.
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudShareCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
