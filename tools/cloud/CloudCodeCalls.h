#pragma once
// CloudCodeCalls: the local cloud's verification-code roads: sending a code
// (by "SMS" or "e-mail", into CloudVerificationCodes' outbox), checking it,
// signing in with it, and the calls that prove an account with a code and
// carry the password as its plain MD5 text (mobile registration, the two
// password resets by code) or bind a mobile number:
//
//   "jarvo.m.user.mobile.sendcode" 1.0, "jarvo.m.user.bind.mobile.sendcode" 1.0,
//   "jarvo.m.user.email.code.send" 1.0, "jarvo.m.user.email.auth.code" 1.0,
//   "jarvo.m.user.username.code.get" 3.0, "jarvo.m.user.username.code.verify" 1.0,
//   "jarvo.m.user.code.login" 1.0, "jarvo.m.user.mobile.code.login" 3.0,
//   "jarvo.m.user.email.code.login" 3.0, "jarvo.m.user.mobile.register" 1.0,
//   "jarvo.m.user.mobile.passwd.reset" 1.0, "jarvo.m.user.email.password.reset" 1.0,
//   "s.m.user.bind.mobile" 1.0 (session)
//
// Parameters, answers and errors: docs/protocols.md, section 14.
//
// Thread-safety: handlers run on server threads; the codes lock.

class LocalCloud;

class CloudCodeCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
