#pragma once
// JVMessageCenterProtocolImpl: serves JVMessageCenterProtocol for the
// message centre's module. No state.
//
// Thread-safety: main thread only.

#include "features/messages/center/JVMessageCenterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVMessageCenterProtocolImpl : public NSObject, public JVMessageCenterProtocol {
    JV_CLASS(JVMessageCenterProtocolImpl, NSObject)
};
