#pragma once
// JVApplicationContextSession: the one thing the session hand-over to a
// paired watch needs of the watch-connectivity session: replacing the
// application context the other side receives. An object that is not one
// of these cannot take the hand-over.
//
// Thread-safety: as the implementation says.

#include "platform/foundation/Value.h"

class JVApplicationContextSession {
public:
    virtual ~JVApplicationContextSession() = default;
    virtual bool updateApplicationContext(const Value& context) = 0;
};
