#pragma once
// CloudSigMeshCalls: the local cloud's SIG mesh addresses and nodes
// (docs/protocols.md 44.6): node addresses one at a time or in a batch, the
// app's own (source) address per member and mesh with the blocks of SEQs it
// sends under it, and a provisioned node's registration as a device of the
// home.
//
// Rules: node addresses and joins are for the home's administrators; a
// source address for any member who sees the mesh. Addresses of a mesh are
// unique, handed out lowest first in blocks of 8 (a node's elements follow
// its primary address), never one in use by a node, by an install or by a
// pairing under way; a node address not joined within kHoldSeconds, and a
// removed node's, come back into use. Each install of an account (the
// call's "deviceId") keeps one source address per mesh. An address once
// handed out as a source is never handed out again (its SEQs were sent
// under the mesh's keys): given back, made room from, or left behind by a
// member who left. A SEQ block of an address starts above every block
// handed out under it before. A node joins only
// at an address handed out for that mesh, once: the same uuid again
// answers its device, another uuid at a taken address is refused, and a
// uuid registered at one address cannot join at another.
//
// Thread-safety: handlers run on server threads; one lock orders the
// allocations.

class LocalCloud;

class CloudSigMeshCalls {
public:
    static constexpr int kFirstAddress = 0x0100;
    static constexpr int kBlock = 8;
    static constexpr int kLastAddress = 0x7FF8;
    static constexpr int kMostPerBatch = 5;
    // How long a node address waits for its node's join.
    static constexpr double kHoldSeconds = 600;
    // Source addresses one account holds in a mesh (one per install): a
    // further install retires the oldest.
    static constexpr int kSourcesPerAccount = 8;
    // Source addresses one account may give back for good in a mesh (an
    // install whose counter was lost takes a new one, "renew", or a further
    // install made room): the given ones are never handed out again, so
    // their SEQs are never sent twice. Those a member leaves behind when it
    // leaves the home count too, though leaving is never refused.
    static constexpr int kRetiredPerAccount = 16;
    static constexpr int kLastSequence = 0xFFFFFF;
    static constexpr int kMostSequencesPerBlock = 65536;
    // A node's record attribute bit 12: shown reachable whatever the radio
    // says. Proprietary nodes carry it, as their tiles read it; SIG nodes
    // do not, so theirs follow the phone's proxy.
    static constexpr int kReachableAttribute = 1 << 12;

    static void registerInto(LocalCloud& cloud);
};
