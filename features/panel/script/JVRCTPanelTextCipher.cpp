/*
 * Both directions share one filter: encrypt checks its input before sealing it, and decrypt checks
 * the opened text before returning it, so a refused text and a failed decryption both come back as
 * nullopt.
 */
#include "features/panel/script/JVRCTPanelTextCipher.h"

#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/Utf8.h"

namespace {

// Padding adds one block at most.
constexpr std::size_t kMaxHexDigits = 2 * (JVRCTPanelTextCipher::kMaxTextBytes + 16);

} // namespace

bool JVRCTPanelTextCipher::isPanelText(std::string_view text)
{
    if (text.size() > kMaxTextBytes || !isValidUTF8(text))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        // 0x7f is DEL, the one ASCII control above the 0x20 test.
        if (byte == 0x7f)
            return false;
        // U+0080..U+009F, the second control block, is C2 80..C2 9F.
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0)
            return false;
    }
    return true;
}

std::optional<std::string> JVRCTPanelTextCipher::encrypt(std::string_view text, std::string_view key)
{
    if (key.empty() || !isPanelText(text))
        return std::nullopt;
    return jv_AES128EncryptWithKey(text, key);
}

std::optional<std::string> JVRCTPanelTextCipher::decrypt(std::string_view hex, std::string_view key)
{
    // Padding fills 256 bytes of text up to 272, so the longest hex accepted is 544 digits;
    // anything longer is refused before the cipher runs.
    if (key.empty() || hex.size() > kMaxHexDigits)
        return std::nullopt;
    auto text = jv_AES128DecryptWithKey(hex, key);
    if (!text || !isPanelText(*text))
        return std::nullopt;
    return text;
}
