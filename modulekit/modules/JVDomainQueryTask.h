#pragma once
// JVDomainQueryTask: refreshes the app link list at every launch. It
// publishes neither run mode nor priority, so it runs on a background queue
// with the default priority, while the launch goes on.

#include "modulekit/JVLaunchTaskProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDomainQueryTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVDomainQueryTask, NSObject)
public:
    void start() override;
};
