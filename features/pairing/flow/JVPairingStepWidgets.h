#pragma once
// The labels and the main button the pairing step views are built of.
//
// Thread rule: main queue.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

std::shared_ptr<UILabel> jv_pairingStepLabel(const std::string& text, double size, std::uint32_t colour, bool bold = false);
std::shared_ptr<UIButton> jv_pairingStepButton(const std::string& title, const std::string& identifier, double corner = 22);
