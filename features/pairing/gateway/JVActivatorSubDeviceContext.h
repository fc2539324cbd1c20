#pragma once
// JVActivatorSubDeviceContext: what a gateway can pair under it. It asks
// the cloud for the sub-device products of the gateway's kind (Zigbee
// 0x1000, or 0x4000 for a Wi-Fi gateway: capability bits 14 and 0), keeps
// those whose capability matches the kind, and opens them: the category
// page for that gateway (JVWifiGatewayCategoryViewController for 0x4000,
// else JVZigbeeCategoryViewController), or, when a single product
// matches, that product's flow through the gateway at once. The help list
// is the same page in help mode, whatever the count. A loading indicator
// stands while the cloud answers; a failure is shown as a toast.
//
//   auto context = std::make_shared<JVActivatorSubDeviceContext>();   // always shared: a load keeps it alive
//   context->openCategories(gatewayId, false);
//   context->handleSubDeviceHelpList(gatewayId);
//
// Thread rule: main queue; each load ends in exactly one block, on the
// main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class UINavigationController;
class UIViewController;

class JVActivatorSubDeviceContext : public std::enable_shared_from_this<JVActivatorSubDeviceContext> {
public:
    static constexpr const char* kSubDeviceApi = "jarvo.m.category.scheme.sub.device.list";
    static constexpr std::int64_t kZigbeeKind = 0x1000;
    static constexpr std::int64_t kWifiGatewayKind = 0x4000;
    static constexpr const char* kErrorDomain = "JVActivatorErrorDomain";
    enum Code : long { NoGateway = 11, NoSubProduct = 12 };

    using Failure = std::function<void(const NSError&)>;
    using Categories = std::vector<JVDeviceCategoryModel>;

    static std::int64_t kindOf(std::uint64_t capability);
    // The kind of a gateway of the home cache; none for a device it lacks.
    static std::optional<std::int64_t> kindOfGateway(const std::string& gwId);

    // The gateway's sub-device products, those of its kind only.
    void loadCategories(const std::string& gwId, std::function<void(const Categories&)> completion, Failure failure);
    void openCategories(const std::string& gwId, bool help);
    void handleSubDeviceHelpList(const std::string& gwId) { openCategories(gwId, true); }
    // One sub-product's flow under the gateway, found among its products.
    void prepareSubDevice(const std::string& gwId, const std::string& subProductId);

    // The page that lists them, by the gateway's kind.
    static std::shared_ptr<UIViewController> categoryPage(std::int64_t kind, const std::string& gwId,
        const Categories& list, bool help);
    // The flow page of a product under the gateway, pushed on `nav`.
    static std::optional<NSError> startFlow(const std::shared_ptr<UINavigationController>& nav,
        const JVDeviceCategoryModel& category, const std::string& gwId);

    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

private:
    std::shared_ptr<JarvoSmartRequest> request();
    std::shared_ptr<JarvoSmartRequest> m_request;
};
