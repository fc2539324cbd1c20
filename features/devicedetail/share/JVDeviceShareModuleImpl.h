#pragma once
// JVDeviceShareModuleImpl: the sharing module. Its routes:
//
//   "jv_single_device_share" {"devId"}    who the device is shared with, presented in a new navigation stack
//   "jv_single_group_share"  {"groupId"}  the same for a group
//   "jvsh_receive_share"                  what others share with the user, pushed
//   "JumpShareHous"                       why a device cannot be shared this way, pushed
//
// Hosts compare exactly; a route without its id opens nothing. Every route
// of the module answers handled, as the framework expects of it.
//
// It serves JVDeviceShareProtocol: the add-share form for several devices.
//
// Thread-safety: main queue only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/devicedetail/share/JVDeviceShareRoutes.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

class JVDeviceShareProtocol {
public:
    static constexpr const char* kProtocolName = "JVDeviceShareProtocol";
    virtual ~JVDeviceShareProtocol() = default;
    virtual void gotoAddShareUserForHomeIndexShareWithDevIds(const std::vector<std::string>& devIds, std::int64_t homeId) = 0;
};

class JVDeviceShareProtocolImpl : public NSObject, public JVDeviceShareProtocol {
    JV_CLASS(JVDeviceShareProtocolImpl, NSObject)
public:
    void gotoAddShareUserForHomeIndexShareWithDevIds(const std::vector<std::string>& devIds, std::int64_t homeId) override;
};

class JVDeviceShareModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol, public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVDeviceShareModuleImpl, NSObject)
public:
    static constexpr const char* kDeviceShare = "jv_single_device_share";
    static constexpr const char* kReceiveShare = "jvsh_receive_share";
    static constexpr const char* kShareHelp = JV_URL_SMARTHOUSE_JUMPSHAREHOUS;
    static constexpr const char* kGroupShare = "jv_single_group_share";

    // Pushes on the top-most screen's navigation controller; nothing opens
    // when it has none.
    static void pushViewController(const std::shared_ptr<UIViewController>& page, bool animated);
    // Presents from the top-most screen, always animated (the flag is not
    // read), as it is: not wrapped in a navigation controller.
    static void presentViewController(const std::shared_ptr<UIViewController>& page, bool animated);

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
