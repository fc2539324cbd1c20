#include "foundation/helpers/JVNameRule.h"

#include "platform/foundation/Utf8.h"

namespace JVNameRule {

bool isBlank(std::string_view name)
{
    return name.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool fits(std::string_view name)
{
    return utf8CharacterCount(name) <= kMaxCharacters;
}

std::string withoutBidiControls(std::string_view name)
{
    // All of them are three UTF-8 bytes: E2 80 AA-AE and E2 81 A6-A9.
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i + 2 < name.size() && static_cast<unsigned char>(name[i]) == 0xE2) {
            auto second = static_cast<unsigned char>(name[i + 1]);
            auto third = static_cast<unsigned char>(name[i + 2]);
            bool embedOrOverride = second == 0x80 && third >= 0xAA && third <= 0xAE;
            bool isolate = second == 0x81 && third >= 0xA6 && third <= 0xA9;
            if (embedOrOverride || isolate) {
                i += 2;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

} // namespace JVNameRule
