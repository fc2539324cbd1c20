#pragma once
// CloudMemberCalls: the local cloud's home member calls: adding an account
// to a home (an invitation it answers with jarvo.m.group.member.process),
// listing, renaming, making admin and removing members. Every call needs a
// session; docs/protocols.md, section 15.8, lists each.
//
// Rights: the owner and admins add, change and remove members; only the
// owner makes or unmakes admins; nobody removes the owner; a member may
// remove itself (leaving the home).
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudMemberCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
