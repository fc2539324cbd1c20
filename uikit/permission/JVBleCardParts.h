#pragma once
// Pieces the two Bluetooth cards share: the design-point scale, the tip
// bar as a card's header (white, shadowed, its arrow closing the card) and
// a label in the cards' style.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/graphics/UIFont.h"

class JVBleAlertView;
class JVBleTopItemView;
class UILabel;

namespace jvble {

double u(double designPoints);
std::shared_ptr<JVBleTopItemView> makeCardHeader(JVBleAlertView& card);
std::shared_ptr<UILabel> makeLabel(const std::string& text, double size, UIFontWeight weight, const char* hex);

} // namespace jvble
