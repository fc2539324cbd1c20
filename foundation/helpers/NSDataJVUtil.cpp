#include "foundation/helpers/NSDataJVUtil.h"

#include <unicode/ucnv.h>

#include "foundation/helpers/JVTextScan.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

const char* converterName(NSStringEncoding encoding)
{
    switch (encoding) {
    case NSASCIIStringEncoding:
        return "US-ASCII";
    case NSJapaneseEUCStringEncoding:
        return "EUC-JP";
    case NSISOLatin1StringEncoding:
        return "ISO-8859-1";
    case NSShiftJISStringEncoding:
        return "Shift_JIS";
    case NSISOLatin2StringEncoding:
        return "ISO-8859-2";
    case NSUnicodeStringEncoding:
        return "UTF-16";
    case NSWindowsCP1251StringEncoding:
        return "windows-1251";
    case NSWindowsCP1252StringEncoding:
        return "windows-1252";
    case NSWindowsCP1253StringEncoding:
        return "windows-1253";
    case NSWindowsCP1254StringEncoding:
        return "windows-1254";
    case NSWindowsCP1250StringEncoding:
        return "windows-1250";
    case NSISO2022JPStringEncoding:
        return "ISO-2022-JP";
    case NSMacOSRomanStringEncoding:
        return "macintosh";
    case NSUTF16BigEndianStringEncoding:
        return "UTF-16BE";
    case NSUTF16LittleEndianStringEncoding:
        return "UTF-16LE";
    case NSUTF32StringEncoding:
        return "UTF-32";
    case NSUTF32BigEndianStringEncoding:
        return "UTF-32BE";
    case NSUTF32LittleEndianStringEncoding:
        return "UTF-32LE";
    case NSGBKStringEncoding:
        return "GBK";
    case NSGB18030StringEncoding:
        return "GB18030";
    case NSBig5StringEncoding:
        return "Big5";
    default:
        return nullptr;
    }
}

} // namespace

std::string jv_hexString(const Bytes& data)
{
    return hexEncode(data);
}

std::string jv_base64String(const Bytes& data)
{
    return base64Encode(data);
}

std::optional<std::string> jv_UTF8String(const Bytes& data)
{
    return jvtext::utf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> jv_stringWithEncode(const Bytes& data, NSStringEncoding encoding)
{
    if (encoding == NSUTF8StringEncoding)
        return jv_UTF8String(data);
    const char* name = converterName(encoding);
    if (!name)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first byte sequence the encoding does not have, instead of
    // putting a replacement character in its place.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string units(data.size() * 2 + 4, u'\0');
    const char* source = reinterpret_cast<const char*>(data.data());
    UChar* target = reinterpret_cast<UChar*>(units.data());
    ucnv_toUnicode(converter, &target, target + units.size(), &source, source + data.size(), nullptr, true, &status);
    const bool ok = U_SUCCESS(status);
    units.resize(std::size_t(target - reinterpret_cast<UChar*>(units.data())));
    ucnv_close(converter);
    if (!ok)
        return std::nullopt;
    return jvtext::fromUTF16(units);
}
