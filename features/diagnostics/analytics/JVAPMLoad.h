#pragma once
// JVAPMLoad: registers the APM services on the core's signals, once, in a
// fixed order, before the APM thread first starts (the platform did this
// at class load; static initialisers across libraries have no order).

class JVAPMLoad {
public:
    static void ensure();
};
