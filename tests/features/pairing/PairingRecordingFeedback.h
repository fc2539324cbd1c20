#pragma once
// A help-and-feedback service that records the threads pairing opened
// (registered by class name once in each test program that uses it).
#include <string>
#include <vector>

#include "modulekit/JVModuleManager.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "platform/foundation/NSObject.h"

class PairingRecordingFeedback : public NSObject, public JVFeedBackProtocol {
    JV_CLASS(PairingRecordingFeedback, NSObject)
public:
    static void install()
    {
        JVModuleManager::sharedInstance()->registService(kClassName, JVFeedBackProtocol::kProtocolName);
        opened().clear();
    }
    // Each opening as "<key>|<withoutRefresh>".
    static std::vector<std::string>& opened()
    {
        static std::vector<std::string> list;
        return list;
    }
    void gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh) override
    {
        opened().push_back(key + (withoutRefresh ? "|1" : "|0"));
    }
};
