#pragma once
// CloudFaceCalls: the face service's cloud calls (docs/protocols.md, "Face
// recognition"): the unconfirmed faces, confirm, the acquaintances and
// non-acquaintances, rename, merge, delete, the identification records by
// person and by time, and the paid service's state for a camera. Every call
// needs a session; home calls answer only the home's members ("gid" of
// another home: NOT_EXISTS).
//
//   CloudFaceCalls::registerInto(cloud);
//
// Thread-safety: as the gateway's handlers; the service locks itself.

class LocalCloud;

class CloudFaceCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
