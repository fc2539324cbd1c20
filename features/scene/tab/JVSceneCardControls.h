#pragma once
// The two controls a rule's card carries: the "···" button that opens the
// rule in the editor, and an automation's on/off switch. The tab's pages
// and the device-related page draw them alike.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/geometry/CGRect.h"

class UIButton;

namespace JVSceneCardControls {

std::shared_ptr<UIButton> editButton(const CGRect& frame, const std::string& identifier, std::function<void()> tapped);
std::shared_ptr<UIButton> automationSwitch(const CGRect& frame, bool enabled, const std::string& identifier,
    std::function<void()> tapped);

} // namespace JVSceneCardControls
