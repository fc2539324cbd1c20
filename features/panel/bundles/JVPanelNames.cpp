/*
 * Tests a name byte by byte, so non-ASCII text fails too: "abc_1.0.2" passes, "../x" and an empty
 * name do not.
 */
#include "features/panel/bundles/JVPanelNames.h"

bool JVPanelIsSafeName(std::string_view name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}
