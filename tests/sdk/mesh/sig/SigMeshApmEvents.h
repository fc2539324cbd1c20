/*
 * Listens on the default notification centre for as long as an object lives and keeps the
 * attributes of the matching analytics events, which a test then picks out by type number. Events
 * posted before construction are not seen, so create the object ahead of the action under test.
 */
#pragma once
// The Bluetooth kit's device analytics entries (kBLEAPMEvent) a test saw,
// their attributes in the order they came.

#include <memory>
#include <string>
#include <vector>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"

namespace sigmeshtest {

class ApmEvents {
public:
    ApmEvents()
    {
        NSNotificationCenter::defaultCenter().addObserver(m_owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) {
                if (note.userInfo["event"].stringValue() == kBLEAPMEvent)
                    entries.push_back(note.userInfo["attributes"]);
            });
    }
    ~ApmEvents() { NSNotificationCenter::defaultCenter().removeObserver(m_owner.get()); }
    ApmEvents(const ApmEvents&) = delete;
    ApmEvents& operator=(const ApmEvents&) = delete;

    std::vector<Value> ofType(int type) const
    {
        std::vector<Value> found;
        for (const Value& e : entries)
            if (e["type"].intValue() == type)
                found.push_back(e);
        return found;
    }

    std::vector<Value> entries;

private:
    // Identifies this observer to the notification centre; the destructor removes the handler,
    // which captures `this`, by the same pointer.
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};

}
