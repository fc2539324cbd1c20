#pragma once
// JVDeviceSyncControlModuleImpl: the multi-control sync-group module. Its
// route "sync_control" {"devId"} (the device settings page's "sync
// control" row) presents the sync-group chooser in a new navigation stack
// over the top screen; "sync_control_status" {"devId"} shows the device's
// multi-control status page (JVDeviceSyncControlController) on the top
// screen's stack, or in a new one over it. Every route answers handled.
//
// Thread-safety: main queue only.

#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDeviceSyncControlModuleImpl : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVDeviceSyncControlModuleImpl, NSObject)
public:
    static constexpr const char* kSyncControl = "sync_control";
    static constexpr const char* kSyncControlStatus = "sync_control_status";

    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

private:
    static void openStatus(const std::string& devId);
};
