/*
 * Fills the first marker found, trying them in list order rather than by their position in the
 * text; later markers stay.
 */
#include "features/pairing/model/JVPairingFormat.h"

#include <string_view>

std::string jv_pairingFormat(const std::string& format, const std::string& value)
{
    for (const char* marker : { "%ld", "%d", "%@", "%s" })
        if (auto at = format.find(marker); at != std::string::npos)
            return format.substr(0, at) + value + format.substr(at + std::string_view(marker).size());
    return format + " " + value;
}
