#pragma once
// The tap actions other modules hang off rows of the settings page: a
// module that edits groups or links devices registers its action for the
// row ids it serves (JVDeviceDetailItemId), and the page runs it in place
// of its own default. An action answers whether it handled the tap.
//
//   JVDeviceDetailRowActions::set(JVDeviceDetailItemId::kMultiControl,
//       [](const JVDeviceDetailRowContext& c) { return openLinks(c.devId); });
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <string>

#include "features/devicedetail/model/JVDeviceDetailRows.h"

class UIViewController;
class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;

struct JVDeviceDetailRowContext {
    std::string devId;
    std::string groupId;
    std::shared_ptr<JarvoSmartDeviceModel> device;
    std::shared_ptr<JarvoSmartGroupModel> group;
    JVDeviceDetailItem item;
    bool meshPage { false };
    // The settings page; push onto its navigation controller.
    std::shared_ptr<UIViewController> page;
};

namespace JVDeviceDetailRowActions {

using Action = std::function<bool(const JVDeviceDetailRowContext&)>;

// Replaces the action of the row id; an empty action removes it.
void set(int itemId, Action action);
// The registered action, or an empty one.
Action find(int itemId);
void reset();

} // namespace JVDeviceDetailRowActions
