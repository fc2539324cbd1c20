#pragma once
// Colours from hexadecimal values and texts, and back to text.
//
//   auto brand = jv_colorWithHex(0xFF5A28);               // opaque
//   auto veil = jv_colorWithHex(0x80000000);              // black, alpha 128/255
//   auto fromTheme = jv_colorWithHexString(" #ff5a28\n"); // trimmed, any case
//   jv_RGBHexString(*brand);                              // "#ff5a28"
//
// Values are 0xAARRGGBB with an alpha byte of 0 meaning opaque. Texts hold
// six digits (opaque) or eight (alpha first), with or without "#".
//
// Thread-safety: pure functions, safe from any thread.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"

UIColorPtr jv_colorWithHex(std::uint32_t hex);
// Red, green and blue of the value (its alpha byte ignored) with `alpha`.
UIColorPtr jv_colorWithHex_alpha(std::uint32_t hex, CGFloat alpha);
// Null unless `text` is a string of 6 to 9 characters once trimmed, or
// when no hexadecimal digit follows the "#".
UIColorPtr jv_colorWithHexString(const Value& text);
// Six digits only (6 or 7 characters with the "#"), with `alpha`.
UIColorPtr jv_colorWithHexString_alpha(const Value& text, CGFloat alpha);

// "#aarrggbb", lower case, components truncated to bytes.
std::string jv_ARGBHexString(const UIColor& color);
// "#rrggbb".
std::string jv_RGBHexString(const UIColor& color);
