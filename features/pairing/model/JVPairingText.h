#pragma once
// jv_pairingText: a pairing page's text as styled text: its lines trimmed
// of spaces, empty lines dropped, in one font with a line height of 1.6
// (scale type 1), 1.4 (scale type 2) or 1.5 (any other) times the point size.
//
//   label->setAttributedText(jv_pairingText(name, label->font(), 2));

#include <string>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/NSAttributedString.h"

NSAttributedString jv_pairingText(const std::string& text, const UIFontPtr& font, int scaleType);
// The lines as jv_pairingText keeps them, joined by line breaks.
std::string jv_pairingTextLines(const std::string& text);
