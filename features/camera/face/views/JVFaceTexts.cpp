/*
 * Fills localised formats with a small parser of its own, and turns timestamps and names into
 * display text. Values are appended without being scanned again, so a "%" inside a value stays as
 * it is.
 */
#include "features/camera/face/views/JVFaceTexts.h"

#include <cstdlib>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDate.h"

std::string jvFaceFill(std::string_view format, const std::vector<std::string>& values)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // For "%1$@" the digits give position 1, which selects values[0]. Digits without a "$" are
        // no position: "%5d" matches no placeholder and is copied as written.
        std::size_t position = 0;
        std::size_t k = j;
        while (k < format.size() && format[k] >= '0' && format[k] <= '9')
            position = position * 10 + std::size_t(format[k++] - '0');
        if (k > j && k < format.size() && format[k] == '$')
            j = k + 1;
        else
            position = 0;
        while (j < format.size() && format[j] == 'l')
            ++j;
        if (j < format.size() && (format[j] == '@' || format[j] == 'd' || format[j] == 'u' || format[j] == 'i')) {
            // A numbered placeholder leaves next alone, so "%2$@ %@" with a and b gives "b a". An
            // index past the values prints nothing, and the placeholder is still consumed.
            std::size_t index = position ? position - 1 : next++;
            if (index < values.size())
                out += values[index];
            i = j;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string jvFaceTime(std::int64_t seconds, std::string_view format)
{
    return jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(double(seconds)), format);
}

std::string jvFaceTime(const std::string& seconds, std::string_view format)
{
    // strtod keeps a fraction and stops at the first character that doesn't fit, so "12abc" reads
    // as 12.
    return jv_stringWithFormat(NSDate::dateWithTimeIntervalSince1970(std::strtod(seconds.c_str(), nullptr)), format);
}

std::string jvFaceNameOrUnnamed(const std::string& name)
{
    return name.empty() ? jv_localized("ipc_ai_fr_list_person_unnamed") : name;
}
