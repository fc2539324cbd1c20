#pragma once
// The pinning events (type and host) a test saw, in the order they came.

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"

struct PinEvent {
    int type;
    std::string host;
    bool operator==(const PinEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PinEvent& event)
{
    return out << "{" << event.type << ", " << event.host << "}";
}

// Records every pinning event posted while it lives (they arrive on the
// main queue).
class PinEventRecorder {
public:
    PinEventRecorder()
    {
        NSNotificationCenter::defaultCenter().addObserver(m_owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) {
                if (note.userInfo["event"].stringValue() == JarvoCertificateManager::kEvent)
                    events.push_back({ int(note.userInfo["attributes"]["type"].intValue()),
                        note.userInfo["attributes"]["host"].stringValue() });
            });
    }
    PinEventRecorder(const PinEventRecorder&) = delete;
    PinEventRecorder& operator=(const PinEventRecorder&) = delete;

    bool saw(const PinEvent& event) const { return std::ranges::find(events, event) != events.end(); }
    // A refresh ended, well (5) or not (6).
    bool sawRefreshEnd() const { return saw({ 5, "" }) || saw({ 6, "" }); }

    std::vector<PinEvent> events;

private:
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};
