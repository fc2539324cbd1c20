/*
 * Builds and checks the frames of the pairing exchange and derives its keys. The calls follow one
 * order: queryFrame, deviceRandom on the answer, mixRandom, sessionKey, credentialsFrame,
 * verdictAccepted. The pairing key covers the query and its answer, the session key what follows.
 * Payloads are sealed before encode and opened after decode, so the checksum covers the sealed
 * bytes.
 */
#include "sdk/ble/codec/JVBLEWifiConfigFrame.h"

#include "foundation/crypto/AESCipher.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Value.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/ble/codec/JVBLECrc.h"

namespace {

// What the devices ship with: the ASCII of "kalvor-ble-wifi!".
constexpr const char* kWifiConfigDefaultKey = "6b616c766f722d626c652d7769666921";

std::uint8_t wifiConfigSum(const Bytes& b, std::size_t n)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += b[i];
    return std::uint8_t(sum);
}

// Padding always adds bytes: a 6-byte plain text becomes 16 and a 16-byte one 32.
std::optional<Bytes> wifiConfigEcb(bool encrypt, const Bytes& data, const Bytes& key)
{
    if (key.size() != 16)
        return std::nullopt;
    AESCipher::Options o;
    o.operation = encrypt ? AESCipher::Operation::Encrypt : AESCipher::Operation::Decrypt;
    o.mode = AESCipher::Mode::ECB;
    o.pkcs7Padding = true;
    o.keyLength = 16;
    return AESCipher::run(o, data, key);
}

} // namespace

Bytes JVBLEWifiConfigFrame::pairingKey()
{
    Value set = JVSDKSettings::sharedInstance()->valueForKey("bleWifiPairingKey");
    // A setting that is no text, no hex or not 16 bytes long is passed over without an error, and
    // the built-in key is used.
    if (set.isString())
        if (auto key = hexDecode(set.stringValue()); key && key->size() == 16)
            return *key;
    return *hexDecode(kWifiConfigDefaultKey);
}

Bytes JVBLEWifiConfigFrame::encode(const JVBLEWifiConfigRecord& r)
{
    // Empty can stand for failure because the smallest real frame has seven bytes.
    if (r.payload.size() > kMaxPayload)
        return {};
    Bytes out { 0x55, 0xAA, 0x00, r.command, std::uint8_t(r.payload.size() >> 8), std::uint8_t(r.payload.size()) };
    out.insert(out.end(), r.payload.begin(), r.payload.end());
    // Added last, since it sums everything before it: an empty e0 payload gives 55 aa 00 e0 00 00
    // and then df.
    out.push_back(wifiConfigSum(out, out.size()));
    return out;
}

std::optional<std::size_t> JVBLEWifiConfigFrame::frameSize(const Bytes& head)
{
    if (head.size() < 6 || head[0] != 0x55 || head[1] != 0xAA)
        return std::nullopt;
    // The length is big-endian and counts the payload alone: 00 10 is 16, so the frame takes 23
    // bytes.
    std::size_t n = (std::size_t(head[4]) << 8) | head[5];
    if (n > kMaxPayload)
        return std::nullopt;
    return n + kOverhead;
}

std::optional<JVBLEWifiConfigRecord> JVBLEWifiConfigFrame::decode(const Bytes& frame)
{
    auto size = frameSize(frame);
    // The size must match exactly, so bytes left over fail too. It also guarantees the seven bytes
    // that the reads below rely on.
    if (!size || frame.size() != *size || frame[2] != 0x00)
        return std::nullopt;
    if (frame.back() != wifiConfigSum(frame, frame.size() - 1))
        return std::nullopt;
    return JVBLEWifiConfigRecord { frame[3], Bytes(frame.begin() + 6, frame.end() - 1) };
}

std::optional<Bytes> JVBLEWifiConfigFrame::seal(const Bytes& plain, const Bytes& key)
{
    return wifiConfigEcb(true, plain, key);
}

std::optional<Bytes> JVBLEWifiConfigFrame::open(const Bytes& sealed, const Bytes& key)
{
    // Sealed data is one or more whole blocks; other sizes are refused before the cipher runs.
    if (sealed.empty() || sealed.size() % AESCipher::kBlockSize != 0)
        return std::nullopt;
    return wifiConfigEcb(false, sealed, key);
}

Bytes JVBLEWifiConfigFrame::queryFrame(const Bytes& randomApp, const Bytes& pairingKey)
{
    auto sealed = seal(randomApp, pairingKey);
    if (!sealed)
        return {};
    return encode({ JVBLEWifiConfigCommand::Query, *sealed });
}

std::optional<Bytes> JVBLEWifiConfigFrame::deviceRandom(const JVBLEWifiConfigRecord& answer, const Bytes& pairingKey)
{
    if (answer.command != JVBLEWifiConfigCommand::Query)
        return std::nullopt;
    auto random = open(answer.payload, pairingKey);
    if (!random || random->size() < 6)
        return std::nullopt;
    return random;
}

Bytes JVBLEWifiConfigFrame::mixRandom(const Bytes& randomApp, const Bytes& randomDevice)
{
    Bytes mix(6, 0);
    // Bytes missing from either random count as zero, so the mix is six bytes whatever comes in.
    for (std::size_t i = 0; i < 6; ++i)
        mix[i] = std::uint8_t((i < randomApp.size() ? randomApp[i] : 0) ^ (i < randomDevice.size() ? randomDevice[i] : 0));
    return mix;
}

Bytes JVBLEWifiConfigFrame::sessionKey(const Bytes& mix, const Bytes& pairingKey)
{
    Bytes input(mix.begin(), mix.begin() + std::ptrdiff_t(std::min<std::size_t>(6, mix.size())));
    // A short mix is filled with zeros so that the pairing key starts at byte 6.
    input.resize(6, 0);
    input.insert(input.end(), pairingKey.begin(), pairingKey.end());
    std::uint8_t key[16] = {};
    init_crc8(nullptr);
    made_session_key(input.data(), std::uint8_t(input.size()), key);
    return Bytes(key, key + 16);
}

std::optional<Bytes> JVBLEWifiConfigFrame::credentialsFrame(const std::string& ssid, const std::string& password,
    const std::string& token, const Bytes& sessionKey)
{
    std::string json = Value::dict({ { "ssid", ssid }, { "passwd", password }, { "token", token } }).toJSON();
    auto sealed = seal(Bytes(json.begin(), json.end()), sessionKey);
    // Sealed sizes are multiples of 16, so 992 is the largest that fits and the JSON may have up
    // to 991 bytes. Without this test encode would return an empty frame wrapped as a success.
    if (!sealed || sealed->size() > kMaxPayload)
        return std::nullopt;
    return encode({ JVBLEWifiConfigCommand::Credentials, *sealed });
}

// A refusal, a wrong key and an unreadable answer all give false alike.
bool JVBLEWifiConfigFrame::verdictAccepted(const JVBLEWifiConfigRecord& answer, const Bytes& sessionKey)
{
    if (answer.command != JVBLEWifiConfigCommand::Credentials)
        return false;
    auto verdict = open(answer.payload, sessionKey);
    return verdict && verdict->size() == 1 && (*verdict)[0] == 0x00;
}
