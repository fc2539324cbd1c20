#pragma once
// CloudPushCalls: the local cloud's push registration and push switches,
// kept in memory per account:
//
//   "b.m.device.register" 5.0 (session)               the phone's push token
//   "jarvo.m.device.push.status.get" 1.0 (session)    -> {"isPushEnable": 0 or 1}
//   "jarvo.m.device.push.status.switch" 1.0 (session) "status" 0 or 1
//   "jarvo.m.msg.notice.switch.status" 1.0 (session)  -> true when type's messages are on
//   "jarvo.m.msg.notice.switch.setting" 1.0 (session) "type", "close"
//
// Everything is on until switched off. docs/protocols.md, section 14.5.
//
// Thread-safety: handlers run on server threads; the tables lock.

class LocalCloud;

class CloudPushCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
