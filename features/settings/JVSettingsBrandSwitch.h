#pragma once
// JVSettingsBrandSwitch: whether a brand's row switch shows a row of the
// settings or about screen. With no brand service, or a switch it leaves
// unanswered, the row is shown.
//
//   bool sound = JVSettingsBrandSwitch::shows(&JVUserCenterConfigProtocol::showSound);
//
// Thread-safety: main thread only.

#include <optional>

#include "features/account/me/JVUserCenterConfigProtocol.h"
#include "modulekit/JVModule.h"

namespace JVSettingsBrandSwitch {

inline bool shows(std::optional<bool> (JVUserCenterConfigProtocol::*rowSwitch)())
{
    auto brand = JVModule::serviceOfProtocol<JVUserCenterConfigProtocol>();
    return brand ? ((*brand).*rowSwitch)().value_or(true) : true;
}

} // namespace JVSettingsBrandSwitch
