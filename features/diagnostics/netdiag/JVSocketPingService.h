#pragma once
// JVSocketPingService: sends one ping run's statistics to the cloud as a
// log record ("jarvo.m.log.report" 1.0, business parameter "data").
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVSocketPingService {
public:
    static constexpr const char* kApiName = "jarvo.m.log.report";
    static constexpr const char* kApiVersion = "1.0";

    virtual ~JVSocketPingService() = default;
    virtual void addLog(const Value& data, std::function<void()> success, std::function<void(const NSError&)> failure);

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
};
