#pragma once
// JVFeedBackProtocolImpl: opens the compose screen of a thread, in the
// mode the caller chooses. No state.
//
// Thread-safety: main thread.

#include "modulekit/services/JVFeedBackProtocol.h"
#include "platform/foundation/NSObject.h"

class JVFeedBackProtocolImpl : public NSObject, public JVFeedBackProtocol {
    JV_CLASS(JVFeedBackProtocolImpl, NSObject)
public:
    void gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh) override;
};
