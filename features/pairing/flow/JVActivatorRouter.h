#pragma once
// JVActivatorRouter: where a chosen product goes: the flow page of its
// first link mode, pushed on the top screen's navigation controller. The
// modes whose flows have not landed (sub-devices, cellular, capture) are
// refused with a "not available" error the caller shows.
//
//   if (auto error = JVActivatorRouter::gotoActivator(product, true)) JXProgressUtils::showError(*error);
//
// Thread rule: main queue.

#include <optional>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSError.h"

class JVActivatorRouter {
public:
    static constexpr const char* kErrorDomain = "JVActivatorErrorDomain";
    enum Code : long { NotAvailable = 1, NoLinkMode = 2, NoNavigation = 3, NoHome = 4 };

    // The link modes a flow page can run here.
    static bool isSupported(int linkMode);
    static std::optional<NSError> checkProduct(const JVDeviceCategoryModel& product);
    static std::optional<NSError> gotoActivator(const JVDeviceCategoryModel& product, bool animated);
};
