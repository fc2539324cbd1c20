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
#include "platform/uikit/controls/UILabel.h"

// Toggles the field's hiding and its own picture; holds the field weakly.
std::shared_ptr<UIButton> jv_wifiPasswordEye(const std::shared_ptr<UITextField>& password, const std::string& identifier);
// The Wi-Fi steps' eye: as above, and showing the password also records
// kJVWifiPasswordShownEvent and gives the field back its font (system 17)
// and placeholder; either way the field is drawn again in its new mode.
inline constexpr const char* kJVWifiPasswordShownEvent = "fed5a4333d870a2f47474b10b369ae16";
std::shared_ptr<UIButton> jv_wifiStepPasswordEye(const std::shared_ptr<UITextField>& password, const std::string& identifier);
void jv_wifiFieldIcons(JVActivatorTextField& ssid, JVActivatorTextField& password);
// Whether replacing `range` of `text` by `replacement` keeps it at most
// `limit` characters; a deletion always does.
bool jv_wifiEditFits(const std::string& text, NSRange range, const std::string& replacement, std::size_t limit);
// The alert a refused password edit raises: the limit, and why it is below
// the 63 characters Wi-Fi allows (the devices keep no more).
void jv_showWifiPasswordLimit(std::size_t limit);

// The tip box over the password (a network whose name the phone cannot
// read): placed 19 points above `passwordTop`, as tall as its text wraps
// in a row `width` wide. Returns the top of what stands above the password
// now: the box's top when it shows, else `passwordTop`.
double jv_wifiNameTipLayout(UIView& box, UILabel& label, double width, double passwordTop);
