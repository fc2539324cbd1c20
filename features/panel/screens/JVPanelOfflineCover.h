#pragma once
// JVPanelOfflineCover: the dimmed "device is offline" notice a panel lays
// over its content below the bar while its device is offline.
//
//   auto cover = JVPanelOfflineCover::make(frame);
//   JVPanelOfflineCover::show(*view(), cover, !online);
//
// Thread rule: main queue.
#include <memory>

#include "platform/uikit/controls/UILabel.h"

namespace JVPanelOfflineCover {

// Black at 0.6 with the localised "title_device_offline", white, 14 pt, centred.
std::shared_ptr<UILabel> make(CGRect frame);
// Puts the cover on `screen` (once) and in front, shown only when `offline`.
void show(UIView& screen, const std::shared_ptr<UILabel>& cover, bool offline);

} // namespace JVPanelOfflineCover
