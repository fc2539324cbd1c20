#pragma once
// What the settings family's rows and screens share: theme colours with a
// fallback, text measuring for the row heights, and the rows' selected
// background.
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"

class UIView;

namespace JVSettingsStyle {

UIColorPtr themeColor(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback);
// The size of `text` in the system font of `fontSize`, wrapped to `width`,
// at most 1000 high.
CGSize textSize(const std::string& text, double fontSize, double width);
std::shared_ptr<UIView> selectedBackground();

} // namespace JVSettingsStyle
