#include "foundation/tasks/PortInstanceForRemoteOperation.h"

std::shared_ptr<NSPort> PortInstanceForRemoteOperation::port()
{
    static const std::shared_ptr<NSPort>& onlyOnePort = *new std::shared_ptr<NSPort>(NSPort::port());
    return onlyOnePort;
}
