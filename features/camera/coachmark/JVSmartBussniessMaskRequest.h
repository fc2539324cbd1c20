#pragma once
// JVSmartBussniessMaskRequest: fetches the coach mark's cloud settings once
// a run ("jarvo.m.client.conf.get" 1.0 without parameters) and keeps
// "ipcSwitch" and "ipcThreshold" in the key-value store; a value the answer
// lacks, and everything on a failure, stays as it was.
//
//   JVSmartBussniessMaskRequest::shareInstance();   // the first call fetches
//
// Thread-safety: shareInstance() from any thread; the answer is stored on
// the main thread.

#include <memory>

#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVSmartBussniessMaskRequest : public JarvoSmartRequest {
    JV_CLASS(JVSmartBussniessMaskRequest, JarvoSmartRequest)
public:
    static constexpr const char* kApi = "jarvo.m.client.conf.get";

    static std::shared_ptr<JVSmartBussniessMaskRequest> shareInstance();
    // Forgets the run's instance, so the next use fetches again (tests).
    static void resetShareInstance();
    // Keeps what the answer holds.
    static void store(const Value& result);

    void requestIPCConfig();
};
