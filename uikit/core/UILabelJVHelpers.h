#pragma once
// Labels made with their text, colour and font in one call.
//
//   auto hint = jv_labelWithText_font_textColor("No devices", UIFont::systemFontOfSize(14), JV_HexColor(0x999999));
//   auto body = jv_labelWithText_font_textColor_widthMax(text, font, color, JV_ScreenWidth() - 40);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"

// Sized to its text when `frame` is the zero rectangle, else `frame`.
std::shared_ptr<UILabel> jv_labelWithText_font_textColor_frame(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor, const CGRect& frame);
std::shared_ptr<UILabel> jv_labelWithText_font_textColor(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor);
// Any number of lines, sized to what fits in `widthMax`, at (0, 0).
std::shared_ptr<UILabel> jv_labelWithText_font_textColor_widthMax(const std::string& text, const UIFontPtr& font,
    const UIColorPtr& textColor, double widthMax);
