#pragma once
// jv_resultRename: the rename dialog of a device on a pairing result list.
// It offers the current name; Save with a name that is only spaces is
// refused ("device_name_is_null"), any other name is sent to the cloud as
// typed behind a progress HUD on `hudView`, and `renamed` gets it once the
// cloud took it. A refusal shows the cloud's error; the old name stays.
//
//   jv_resultRename(result, view(), [weak, devId](const std::string& name) { ... });
//
// Thread rule: main queue.

#include <functional>
#include <memory>
#include <string>

#include "features/pairing/model/JVPairingModels.h"

class UIView;

void jv_resultRename(const JVAddDeviceResultModel& result, const std::shared_ptr<UIView>& hudView,
    std::function<void(const std::string& name)> renamed);
// The rename's cloud call alone (what Save does with a name).
void jv_resultSendRename(const std::string& devId, const std::string& name, const std::shared_ptr<UIView>& hudView,
    std::function<void(const std::string& name)> renamed);
