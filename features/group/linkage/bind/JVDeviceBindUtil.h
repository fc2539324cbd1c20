#pragma once
// JVDeviceBindUtil: the steps between the multi-control pages: forward
// from the device chooser to a device's key list, and back from the key
// list to the group page with the chosen key.
//
//   JVDeviceBindUtil::gotoDeviceBindKeyListViewController(devId);
//   JVDeviceBindUtil::backDeviceBindController(devId, dpId);
//
// Going back announces the key (kJVDeviceBindSelectDeviceNotificationName,
// {"devId", "dpId"} as the object) and then pops to the first group page of
// the top navigation stack; without one it does nothing.
//
// Thread-safety: main thread only.

#include <string>

namespace JVDeviceBindUtil {

void gotoDeviceBindKeyListViewController(const std::string& devId);
// Whether a group page was found.
bool backDeviceBindController(const std::string& devId, const std::string& dpId);

} // namespace JVDeviceBindUtil
