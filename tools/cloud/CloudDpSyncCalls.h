#pragma once
// CloudDpSyncCalls: the local cloud's data-point sync calls
// (docs/protocols.md, "Multi-control and data-point sync"), over the links CloudLinkageStore
// keeps, every one version 1.0 with "gid" the caller's home:
//
//   "jarvo.m.linkage.dev.sync.list"     {"devId": main} -> [{"devId", "parentId", "isRelate"}]
//   "jarvo.m.linkage.dev.sync.query"    {"devId"} -> [{"devId", "parentId"}]
//   "jarvo.m.linkage.dev.sync.save"     {"devId": main, "entityIds": "a,b"} -> true
//   "jarvo.m.linkage.dev.sync.del"      {"devIds": "a,b"} -> true
//   "jarvo.m.linkage.dev.sync.dp.query" {"devId", "entityId"} -> {"dpIds", "subDpIds", "dpIdMap"}
//   "jarvo.m.linkage.dev.sync.dp.save"  {"devId", "entityId", "dpJSON"} -> true
//
// Rules: a main device holds at most CloudLinkageStore::kSyncLimit linked
// devices, all of its home; a linked device has one main and is no main
// itself; a pair joins a readable-writable point of each side and a main
// point pairs with one linked point at most.
//
// Thread-safety: one lock serialises the calls that change links.

class LocalCloud;

namespace CloudDpSyncCalls {

void registerInto(LocalCloud& cloud);

} // namespace CloudDpSyncCalls
