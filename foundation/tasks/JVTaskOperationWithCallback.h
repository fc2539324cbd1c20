#pragma once
// JVTaskOperationWithCallback: marks the operations that report their end
// through one callback with a result and an error; subclasses keep it.

#include <functional>
#include <optional>

#include "foundation/tasks/NSOperation.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

using JVTaskFinishCallback = std::function<void(const Value& result, const std::optional<NSError>& error)>;

class JVTaskOperationWithCallback : public NSOperation {
    JV_CLASS(JVTaskOperationWithCallback, NSOperation)
public:
    virtual JVTaskFinishCallback finishCallback() const = 0;
    virtual void setFinishCallback(JVTaskFinishCallback callback) = 0;
};
