#pragma once
// JVInfraredModel: the two callbacks an infrared-learning caller leaves for
// the module that completes the learning. clear() drops both, so nothing
// they capture outlives the learning.

#include <functional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVInfraredModel : public NSObject {
    JV_CLASS(JVInfraredModel, NSObject)
public:
    using Success = std::function<void(const Value&)>;
    using Failure = std::function<void(const NSError&)>;

    const Success& success() const { return m_success; }
    void setSuccess(Success success) { m_success = std::move(success); }
    const Failure& failure() const { return m_failure; }
    void setFailure(Failure failure) { m_failure = std::move(failure); }
    void clear();

private:
    Success m_success;
    Failure m_failure;
};
