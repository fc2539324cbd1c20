/*
 * Cleans up a text's lines and pairs the result with a font and a line height that grows with the
 * font's size.
 */
#include "features/pairing/model/JVPairingText.h"

#include <sstream>

std::string jv_pairingTextLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line, joined;
    while (std::getline(in, line)) {
        // Blank lines are dropped and the others trimmed at both ends: "  a \n\n b" becomes
        // "a\nb".
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        auto last = line.find_last_not_of(" \t\r");
        if (!joined.empty())
            joined += '\n';
        joined += line.substr(first, last - first + 1);
    }
    return joined;
}

NSAttributedString jv_pairingText(const std::string& text, const UIFontPtr& font, int scaleType)
{
    // A 10-point font gets lines at least 16 points high for type 1, 14 for type 2 and 15
    // otherwise.
    double factor = scaleType == 1 ? 1.6 : scaleType == 2 ? 1.4 : 1.5;
    auto style = std::make_shared<NSMutableParagraphStyle>();
    if (font)
        style->setMinimumLineHeight(font->pointSize() * factor);
    NSTextAttributes attributes;
    attributes.font = font;
    attributes.paragraphStyle = style;
    return NSAttributedString(jv_pairingTextLines(text), attributes);
}
