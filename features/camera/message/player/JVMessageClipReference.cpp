/*
 * Splits clip references at "@" and formats player times, keeping no state.
 */
#include "features/camera/message/player/JVMessageClipReference.h"

#include <cstdio>

JVMessageClipReference JVMessageClipReference::split(std::string_view reference)
{
    auto first = reference.find('@');
    if (first == std::string_view::npos)
        return { std::string(reference), {} };
    auto last = reference.rfind('@');
    // With several "@" the middle is dropped: "u@x@k" gives "u" and "k".
    return { std::string(reference.substr(0, first)), std::string(reference.substr(last + 1)) };
}

std::string JVMessageClipReference::timeText(std::uint64_t milliseconds)
{
    // Testing the remainder cannot overflow as adding 999 could; 74001 ms gives 74 + 1 = 75.
    std::uint64_t seconds = milliseconds / 1000 + (milliseconds % 1000 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
        static_cast<unsigned long long>(seconds % 60));
    return text;
}
