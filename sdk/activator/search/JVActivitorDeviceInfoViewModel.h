#pragma once
// JVActivitorDeviceInfoViewModel: a product id (with a device uuid or MAC
// where the caller has one) turned into a display-only found entry, its
// name and icon from the cloud's product information
// (docs/protocols.md 30.8). A product the cloud does not know gives an
// entry without a name or icon, not a failure; a refused lookup hands the
// call's own error on.
//
//   auto info = std::make_shared<JVActivitorDeviceInfoViewModel>();
//   info->getProductInfoByProductId("demo.bulb",
//       [](const JVActivatorDeviceModelPtr& entry) { show(entry->name, entry->iconUrl); },
//       [](const NSError& error) { ... });
//
// Thread rule: main queue; exactly one block runs, on the main queue.

#include <functional>
#include <memory>
#include <string>

#include "sdk/activator/JVAddDeviceService.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVActivitorDeviceInfoViewModel {
public:
    using Success = std::function<void(const JVActivatorDeviceModelPtr&)>;
    using Failure = std::function<void(const NSError&)>;

    // Made on first read.
    const std::shared_ptr<JVAddDeviceService>& addService();

    void getProductInfoByProductId(const std::string& productId, Success success, Failure failure);
    void getProductInfoByProductId(const std::string& productId, const std::string& uuid, const std::string& mac,
        Success success, Failure failure);

    // The entry the pages show for a product's information.
    static JVActivatorDeviceModelPtr entryOf(const JVDeviceConfigInfo& info);

private:
    std::shared_ptr<JVAddDeviceService> m_addService;
};
