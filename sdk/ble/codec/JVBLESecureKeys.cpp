#include "sdk/ble/codec/JVBLESecureKeys.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"

namespace {

// The UTF-16 units of a UTF-8 text, each as hex without leading zeros: how
// the session key's input spells the password (printable ASCII gives two
// digits a character). A byte that does not decode stands for itself.
std::string secureKeysUnitHex(const std::string& text)
{
    std::string out;
    char buffer[8];
    auto put = [&](unsigned unit) {
        std::snprintf(buffer, sizeof buffer, "%x", unit);
        out += buffer;
    };
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned cp = c;
        std::size_t n = 1;
        if (c >= 0xF0 && i + 3 < text.size()) {
            cp = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
            n = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            n = 2;
        }
        i += n;
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

int secureKeysAlphabetIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return 10 + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return 36 + (c - 'A');
    return -1;
}

} // namespace

std::string JVBLESecureKeys::derive(const std::string& hex)
{
    return jvsdk_md5String(jvsdk_dataFromHexString(hex));
}

std::string JVBLESecureKeys::key4(const std::string& password)
{
    return jvsdk_md5String(Bytes(password.begin(), password.end()));
}

std::string JVBLESecureKeys::sessionKey(const std::string& password, const std::string& srandHex)
{
    return derive(secureKeysUnitHex(password) + srandHex);
}

int JVBLESecureKeys::kindForCommand(std::uint16_t command, bool bond, int encryptType)
{
    switch (command) {
    case JVBLESecureCommand::DeviceInfo:
        return bond ? JVBLESecureFrame::Key4 : JVBLESecureFrame::Key1;
    case JVBLESecureCommand::Pair:
    case JVBLESecureCommand::WifiCredentials:
        if (bond)
            return JVBLESecureFrame::Session;
        if (encryptType == 1)
            return JVBLESecureFrame::Key2;
        if (encryptType == 2)
            return JVBLESecureFrame::Key3;
        return JVBLESecureFrame::Plain;
    case JVBLESecureCommand::UnbindUnderKey1:
        return JVBLESecureFrame::Key1;
    case JVBLESecureCommand::NetworkError:
        return JVBLESecureFrame::Key2;
    default:
        return JVBLESecureFrame::Session;
    }
}

Bytes JVBLESecureKeys::pairingUUID(const std::string& uuid)
{
    if (uuid.size() != 20)
        return Bytes(uuid.begin(), uuid.end());
    std::string bits;
    for (char c : uuid) {
        int v = secureKeysAlphabetIndex(c);
        if (v < 0)
            continue;
        for (int k = 5; k >= 0; --k)
            bits.push_back(((v >> k) & 1) ? '1' : '0');
    }
    while (bits.size() % 4 != 0)
        bits.insert(bits.begin(), '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k)
            v = v * 2 + (bits[i + k] - '0');
        hex.push_back("0123456789ABCDEF"[v]);
    }
    hex += "FF";
    return jvsdk_dataFromHexString(hex);
}

std::optional<Bytes> JVBLESecureKeys::pairRequest(const std::string& pv, const std::string& password,
    const std::string& devId, const std::string& uuid)
{
    if (pv.empty() || uuid.empty())
        return std::nullopt;
    Bytes out = pairingUUID(uuid);
    out.insert(out.end(), password.begin(), password.end());
    if (versionNumber(pv) >= 3) {
        out.insert(out.end(), devId.begin(), devId.end());
        if (out.size() < 44)
            out.resize(44, 0);
    }
    return out;
}

std::string JVBLESecureKeys::secureRegistrationKey(const std::string& authKeyHex, bool supportsRegisterKey)
{
    if (supportsRegisterKey)
        return authKeyHex;
    if (authKeyHex.empty())
        return {};
    return derive(authKeyHex).substr(8, 16);
}

std::string JVBLESecureKeys::baseRegistrationKey(const std::string& authKeyText)
{
    if (authKeyText.empty())
        return {};
    return jvsdk_md5String(Bytes(authKeyText.begin(), authKeyText.end())).substr(8, 16);
}

double JVBLESecureKeys::versionNumber(const std::string& dotted)
{
    // "3.3" reads as 3.3; only the first two parts count.
    return std::strtod(dotted.c_str(), nullptr);
}

std::optional<Bytes> JVBLESecureKeys::keyBytes(const std::string& keyHex)
{
    if (keyHex.size() != 32)
        return std::nullopt;
    return hexDecode(keyHex);
}
