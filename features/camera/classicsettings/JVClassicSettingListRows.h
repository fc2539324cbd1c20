#pragma once
// JVClassicSettingListRows: the classic settings list of one camera as
// sections of row items, from what the device record and the camera's
// points say. A row item is a dictionary: "title" and "subTitle" (shown
// texts), "action" (the page operation a tap runs), and for the buttons at
// the end "isButton", "titleColor" (0xRRGGBB) and "backgroundColor" ("white" or
// "clear").
//
//   JVClassicSettingListState state;
//   state.name = "Back door bell";
//   state.hasDP = [&](const std::string& dp) { return dps.contains(dp); };
//   auto sections = JVClassicSettingListRows::owned(state);
//
// An owned camera shows: its name, share, information, echo; when online
// and not the partner's camera, its functions by point; help and firmware;
// remove and restart. A shared camera: basic functions when online,
// information, echo and help, and giving the share back.
//
// Thread-safety: none needed; no state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVClassicSettingListState {
    bool isShare { false };
    bool isOnline { false };
    bool isKavri { false };
    std::string name;
    std::function<bool(const std::string& dp)> hasDP;
    std::function<bool(unsigned bit)> hasAttribute;
    Value sdStatus;
    bool movement { false };
    bool tracking { false };
    bool sound { false };
    std::string motionSensitivity { "0" };
    std::string soundSensitivity { "0" };
    std::string pir;
};

namespace JVClassicSettingListRows {

inline constexpr std::uint32_t kRemoveTitleColor = 0xFF4800;
inline constexpr unsigned kEchoAttribute = 7;
inline constexpr unsigned kValueAddedAttribute = 13;

using Sections = std::vector<std::vector<Value>>;

Sections owned(const JVClassicSettingListState& state);
Sections shared(const JVClassicSettingListState& state);
// owned() or shared() by the state's isShare.
Sections build(const JVClassicSettingListState& state);

} // namespace JVClassicSettingListRows
