#pragma once
// The Wi-Fi name and password pair that the nearby Wi-Fi card and the
// new Wi-Fi step both draw: the eye that shows or hides the password, and
// the fields' icons that light up while they hold text.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "features/pairing/flow/JVActivatorTextField.h"
#include "platform/uikit/controls/UIButton.h"

// Toggles the field's hiding and its own picture; holds the field weakly.
std::shared_ptr<UIButton> jv_wifiPasswordEye(const std::shared_ptr<UITextField>& password, const std::string& identifier);
void jv_wifiFieldIcons(JVActivatorTextField& ssid, JVActivatorTextField& password);
