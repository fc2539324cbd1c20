#pragma once
// CloudTimeCalls: "jarvo.p.time.get" 1.0, the server time the app corrects
// its clock with: {"time": whole seconds since 1970}. Needs no session.

class LocalCloud;

class CloudTimeCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
