#pragma once
// CloudQRLoginCalls: the local cloud's QR login of a second client with a
// signed-in phone's account (CloudQRLogins keeps the tokens):
//
//   "jarvo.m.user.qr.token.create" 1.0   the waiting client: {"applicationName"} -> {"token"}
//   "jarvo.m.user.qr.token.info" 1.0     the phone (session): {"token"} -> {"applicationName"}
//   "jarvo.m.user.qr.token.login" 1.0    the phone (session): {"token"} -> true
//   "jarvo.m.user.qr.token.poll" 1.0     the waiting client: {"token"} -> {"confirmed", "session"}
//
// Parameters, answers and errors: docs/protocols.md, section 14.
//
// Thread-safety: handlers run on server threads; the tokens lock.

class LocalCloud;

class CloudQRLoginCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
