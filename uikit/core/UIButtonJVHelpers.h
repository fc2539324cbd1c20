#pragma once
// Custom-type buttons made with a font, a title colour and a background in
// one call; what is not given keeps the platform's default.
//
//   auto more = jv_buttonWithFont_textColor(UIFont::systemFontOfSize(14), JV_HexColor(0x2374CC));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"

std::shared_ptr<UIButton> jv_buttonWithFont_textColor_backgroundColor_frame(const UIFontPtr& font,
    const UIColorPtr& textColor, const UIColorPtr& backgroundColor, const CGRect& frame);
std::shared_ptr<UIButton> jv_buttonWithFont_textColor_backgroundColor(const UIFontPtr& font, const UIColorPtr& textColor,
    const UIColorPtr& backgroundColor);
std::shared_ptr<UIButton> jv_buttonWithFont_textColor(const UIFontPtr& font, const UIColorPtr& textColor);
