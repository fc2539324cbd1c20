#pragma once
// JVActivatorRouter: where a chosen product goes: the flow page of its
// first link mode, pushed on the top screen's navigation controller. A
// mode without a flow here is refused with a "not available" error the
// caller shows.
//
//   if (auto error = JVActivatorRouter::gotoActivator(product, true)) JXProgressUtils::showError(*error);
//
// Thread rule: main queue.

#include <memory>
#include <optional>
#include <string>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSError.h"

class UINavigationController;

class JVActivatorRouter {
public:
    static constexpr const char* kErrorDomain = "JVActivatorErrorDomain";
    enum Code : long { NotAvailable = 1, NoLinkMode = 2, NoNavigation = 3, NoHome = 4 };

    // The link modes a flow page can run here.
    static bool isSupported(int linkMode);
    static std::optional<NSError> checkProduct(const JVDeviceCategoryModel& product);
    static std::optional<NSError> gotoActivator(const JVDeviceCategoryModel& product, bool animated);
    // The end of a pairing that added one device cleanly: back to the
    // navigation root (of `nav`, else the top screen's), then the device's panel.
    static void openPanelAtRoot(std::shared_ptr<UINavigationController> nav, const std::string& devId);
    // Pops `nav` back to the add-device page when that is in its stack;
    // false (nothing popped) when it is not.
    static bool popToAddDevicePage(const std::shared_ptr<UINavigationController>& nav, bool animated);
};
