#pragma once
// CloudMultiControlCalls: the local cloud's multi-control calls
// (docs/protocols.md, "Multi-control and data-point sync"), over the groups CloudLinkageStore
// keeps:
//
//   "jarvo.m.linkage.multi.control.list" 1.0 {"devId", "dpId"} + gid -> {"multiGroup", "parentRules"}
//   "jarvo.m.linkage.multi.control.list" 2.0 {"devId"} + gid -> {"mcGroups", "deviceList"}
//   "jarvo.m.linkage.mc.group.change" 1.0 {"devIds", "fromMcId", "toMcId"} + gid
//   "jarvo.m.linkage.multi.control.dev.info" 1.0 {"devId"} -> {"enable", "multiControlId"}
//   "jarvo.m.linkage.multi.control.enable.status" 1.0 {"enable", "multiControlId"}
//   "jarvo.m.linkage.multi.control.save" 1.0 {"groupExpr"} + gid -> the kept group
//   "jarvo.m.linkage.multi.control.enable" / ".disable" 1.0 {"multiControlId"}
//   "jarvo.m.linkage.dev.list" 3.0 {"sourceType", "gid"} -> [device]
//   "jarvo.m.linkage.device.multi.datapoint" 1.0 {"devId"} -> {"datapoints", "mcGroups", "parentRules"}
//
// Who may: a member of the home who sees every device named; anyone else
// hears NOT_EXISTS. A call that works on a home refuses one without "gid".
//
// Thread-safety: one lock serialises the calls that change groups.

class LocalCloud;

namespace CloudMultiControlCalls {

void registerInto(LocalCloud& cloud);

} // namespace CloudMultiControlCalls
