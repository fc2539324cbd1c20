#pragma once
// The pinning events (type and host) a test saw, in the order they came.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "tests/support/NotificationCapture.h"

struct PinEvent {
    int type;
    std::string host;
    bool operator==(const PinEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PinEvent& event)
{
    return out << "{" << event.type << ", " << event.host << "}";
}

// Records every pinning event posted while it lives.
class PinEventRecorder {
public:
    bool saw(const PinEvent& event) const
    {
        auto all = events();
        return std::ranges::find(all, event) != all.end();
    }
    // A refresh ended, well (5) or not (6).
    bool sawRefreshEnd() const { return saw({ 5, "" }) || saw({ 6, "" }); }

    std::vector<PinEvent> events() const
    {
        std::vector<PinEvent> out;
        for (const auto& note : m_analytics.entries())
            if (note["event"].stringValue() == JarvoCertificateManager::kEvent)
                out.push_back({ int(note["attributes"]["type"].intValue()), note["attributes"]["host"].stringValue() });
        return out;
    }

private:
    testsupport::NotificationCapture m_analytics { JarvoSmartAPMEventNotification };
};
