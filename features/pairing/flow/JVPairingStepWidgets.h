#pragma once
// The labels, the main button and the looping vector animations (from
// the pictures' "Activator.bundle") the pairing views are built of.
//
// Thread rule: main queue.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

std::shared_ptr<UILabel> jv_pairingStepLabel(const std::string& text, double size, std::uint32_t colour, bool bold = false);
// The white card a list step stands on: corner 8, a soft shadow 10 below.
std::shared_ptr<UIView> jv_pairingStepCard();
// Where that card sits in a step view as wide as `width`: 4 from the top,
// 15 in from each side, as high as the screen below the top bar less 40.
CGRect jv_pairingStepCardFrame(double width);
std::shared_ptr<UIButton> jv_pairingStepButton(const std::string& title, const std::string& identifier, double corner = 22);
// "Activator.bundle/<name>.json", looping; a view that plays nothing when
// the pictures have no such animation.
std::shared_ptr<LOTAnimationView> jv_pairingAnimation(const std::string& name);
