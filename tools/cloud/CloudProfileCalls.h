#pragma once
// CloudProfileCalls: the local cloud's calls on a signed-in account's
// profile and region, and its cancellation:
//
//   "jarvo.m.user.region.list" 3.0, "jarvo.m.user.area.select" 1.0 (session),
//   "jarvo.m.user.update" 3.1 (session), "jarvo.m.user.timezone.update" 1.0 (session),
//   "jarvo.m.user.unit.temp.update" 2.0 (session), "jarvo.m.user.data.upgrade" 1.0 (session),
//   "jarvo.m.user.apply.logout" 1.0 (session)
//
// The region switch ends the calling session and answers a new one in the
// new region; the cancellation closes the account (CloudStore::closeAccount)
// and ends every session of it. Parameters, answers and errors: docs/protocols.md, section 14.
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudProfileCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
