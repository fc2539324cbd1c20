#pragma once
// Every log line while it lives, kept as a NotificationCapture keeps its
// notifications.

#include <string>
#include <vector>

#include "foundation/log/JVLogger.h"
#include "tests/support/NotificationCapture.h"

namespace testsupport {

class LogLinesCapture : public NotificationCapture {
public:
    LogLinesCapture()
        : NotificationCapture(JarvoSmartLogNotification)
    {
    }

    // The messages, in the order they were posted.
    std::vector<std::string> lines() const { return field("message"); }
};

} // namespace testsupport
