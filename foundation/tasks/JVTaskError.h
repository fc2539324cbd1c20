#pragma once
// Errors of the task library, in the domain "task.operation.error".

#include "platform/foundation/NSError.h"

inline constexpr const char* kJVTaskOperationErrorDomain = "task.operation.error";

enum JVTaskOperationErrorCode : long {
    // Cancelled before it started, or the wrapped operation ended cancelled.
    JVTaskOperationErrorCancelled = 1,
    // A remote operation ended without an error while its proxy was cancelled.
    JVTaskOperationErrorRemoteCancelled = 2,
    // The queue of a remote proxy was gone when the proxy started.
    JVTaskOperationErrorQueueGone = 3,
};

inline NSError JVTaskOperationError(JVTaskOperationErrorCode code)
{
    return NSError(kJVTaskOperationErrorDomain, code, {});
}
