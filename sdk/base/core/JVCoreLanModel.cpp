/*
 * Builds and parses the frames exchanged with devices over TCP and in datagrams: a 24-byte header,
 * the payload, a trailer and a 4-byte suffix. The builders fill a Header and end in finishFrame(),
 * which adds either a CRC or, for keyed frames, an HMAC. Both parsing entries go through
 * parseWith(), which undoes those steps in reverse and returns one record per frame. The flags
 * byte tells it which trailer to expect and whether the payload is sealed, so builder and parser
 * must agree on the flags, the labels and the bytes bound in by frameAAD().
 */
#include "sdk/base/core/JVCoreLanModel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr std::size_t kHeaderLength = 24;
constexpr std::size_t kSuffixLength = 4;
constexpr std::size_t kCRCLength = 4;
constexpr std::size_t kMACLength = 32;
constexpr std::uint8_t kFlagSealed = 1;
constexpr std::uint8_t kFlagMAC = 2;
constexpr std::uint8_t kFlagFromDevice = 4;
const Bytes kPrefix { 0x00, 0x00, 0x55, 0xAA };
const Bytes kSuffix { 0x00, 0x00, 0xAA, 0x55 };
const Bytes kSalt = bytesFromString("jv/lan/v1");
// The two labels keep frame keys and datagram keys apart, even for equal input key material.
constexpr std::string_view kFrameLabel = "jv/lan/frame/v1";
constexpr std::string_view kDatagramLabel = "jv/lan/udp/v1";
// Public on purpose: see the page on datagrams.
constexpr std::string_view kDatagramKey = "jv/lan/udp/public/v1";

// Offsets: prefix 0, index 4, type 8, code 12, version 16, flags 17, two zero bytes 18, payload
// length 20. parseWith() reads by these fixed offsets, so a change here needs one there.
Bytes headerBytes(const JVCoreLanModel::Header& h, std::uint8_t flags, std::size_t payloadLength)
{
    Bytes out = kPrefix;
    JVCoreCrypto::appendU32(out, h.index);
    JVCoreCrypto::appendU32(out, h.type);
    JVCoreCrypto::appendU32(out, std::uint32_t(h.code));
    out.push_back(h.version);
    // The direction bit is added here, so callers pass just the sealed or MAC flag.
    out.push_back(std::uint8_t(flags | (h.fromDevice ? kFlagFromDevice : 0)));
    out.push_back(0);
    out.push_back(0);
    JVCoreCrypto::appendU32(out, std::uint32_t(payloadLength));
    return out;
}

Bytes frameAAD(const std::uint8_t* header, std::string_view gwId)
{
    // Binds the index, type, code, version, flags and gwId to the sealed payload: it won't open
    // under another header or for another gwId. The first 20 bytes stop short of the length field.
    Bytes aad(header, header + 20);
    // The length and the text are cut at the same limit, so they agree for overlong ids too. A
    // gwId of "abc" gives 20 + 2 + 3 = 25 bytes.
    JVCoreCrypto::appendU16(aad, std::uint16_t(std::min<std::size_t>(gwId.size(), 0xFFFF)));
    JVCoreCrypto::append(aad, gwId.substr(0, 0xFFFF));
    return aad;
}

// Seals with the frame's own first 20 header bytes as part of the AAD; the
// length field is not yet known, and the CRC covers it anyway.
Bytes finishFrame(Bytes header, const Bytes& payload, bool mac, const Bytes& frameKey)
{
    Bytes out = std::move(header);
    out.insert(out.end(), payload.begin(), payload.end());
    // Either check covers the header and payload gathered so far, but not the suffix.
    if (mac) {
        Bytes tag = JVCoreCrypto::hmacSHA256(frameKey, out);
        out.insert(out.end(), tag.begin(), tag.end());
    } else {
        JVCoreCrypto::appendU32(out, JVCoreCrypto::crc32(out.data(), out.size()));
    }
    out.insert(out.end(), kSuffix.begin(), kSuffix.end());
    return out;
}

// Code -1 and a text mark a frame that could not be read; index and type stay 0 when the header
// itself can't be relied on.
JVCoreLanRecord faulty(std::string error, std::uint32_t index = 0, std::uint32_t type = 0)
{
    JVCoreLanRecord r;
    r.index = std::int32_t(index);
    r.type = std::int32_t(type);
    r.code = -1;
    r.error = std::move(error);
    return r;
}

Bytes buildSealedFrame(const JVCoreLanModel::Header& header, std::string_view gwId, const Bytes& content,
    const Bytes& ikm, std::string_view label)
{
    // The length field depends on the sealed size, which depends only on
    // the content's size.
    std::size_t sealedLength = 16 + (content.size() / 16 + 1) * 16 + 32;
    // The header comes first because its bytes go into the aad. Its length must equal what seal()
    // returns: 10 bytes of content give 16 + 16 + 32 = 64, and 16 bytes give 80, since padding
    // adds a whole block.
    Bytes head = headerBytes(header, kFlagSealed, sealedLength);
    Bytes sealed = JVCoreCrypto::seal(ikm, kSalt, label, frameAAD(head.data(), gwId), content);
    return finishFrame(std::move(head), sealed, false, {});
}

std::vector<JVCoreLanRecord> parseWith(const Bytes& data, bool fromDevice, std::string_view gwId, const Bytes& sealKey,
    std::string_view sealLabel, const Bytes& frameKey)
{
    // Frames may follow one another in `data`. The first bad one adds a faulty record and ends the
    // loop, as the start of the next frame can't be trusted then; records before it are kept.
    // Empty input gives no records.
    std::vector<JVCoreLanRecord> records;
    std::size_t at = 0;
    while (at < data.size()) {
        // Guarantees 28 readable bytes, which the header reads below and the subtraction in the
        // length check rely on.
        if (data.size() - at < kHeaderLength + kSuffixLength) {
            records.push_back(faulty("incomplete frame"));
            break;
        }
        const std::uint8_t* h = data.data() + at;
        std::uint32_t index = JVCoreCrypto::readU32(h + 4);
        std::uint32_t type = JVCoreCrypto::readU32(h + 8);
        std::int32_t code = std::int32_t(JVCoreCrypto::readU32(h + 12));
        std::uint8_t flags = h[17];
        std::size_t length = JVCoreCrypto::readU32(h + 20);
        if (!std::equal(kPrefix.begin(), kPrefix.end(), h)) {
            records.push_back(faulty("bad frame prefix"));
            break;
        }
        bool mac = flags & kFlagMAC;
        std::size_t trailer = mac ? kMACLength : kCRCLength;
        // The length is the sender's claim, so it is checked before any pointer is built from it.
        // With 40 bytes left and a CRC trailer, 16 follow the header: a length of 8 fits (8 + 4 +
        // 4), 9 does not.
        if (length > JVCoreLanModel::kMaxPayload
            || data.size() - at - kHeaderLength < length + trailer + kSuffixLength) {
            records.push_back(faulty("frame length out of range", index, type));
            break;
        }
        const std::uint8_t* payload = h + kHeaderLength;
        const std::uint8_t* tail = payload + length;
        if (!std::equal(kSuffix.begin(), kSuffix.end(), tail + trailer)) {
            records.push_back(faulty("bad frame suffix", index, type));
            break;
        }
        // Refuses frames of the wrong direction, unknown bits, and sealed together with MAC. From
        // a device, flags 4, 5 and 6 pass; 7 does not.
        if (bool(flags & kFlagFromDevice) != fromDevice || (flags & ~(kFlagSealed | kFlagMAC | kFlagFromDevice))
            || (mac && (flags & kFlagSealed))) {
            records.push_back(faulty("unexpected frame flags", index, type));
            break;
        }
        // Header and payload, the same bytes finishFrame() covered.
        Bytes covered(h, tail);
        if (mac) {
            // HMAC also accepts an empty key, so a missing key has to be refused explicitly.
            if (frameKey.empty()) {
                records.push_back(faulty("no frame key", index, type));
                break;
            }
            if (!JVCoreCrypto::constantTimeEquals(JVCoreCrypto::hmacSHA256(frameKey, covered),
                    Bytes(tail, tail + kMACLength))) {
                records.push_back(faulty("frame signature mismatch", index, type));
                break;
            }
        } else if (JVCoreCrypto::crc32(covered.data(), covered.size()) != JVCoreCrypto::readU32(tail)) {
            records.push_back(faulty("frame checksum mismatch", index, type));
            break;
        }

        JVCoreLanRecord record;
        record.index = std::int32_t(index);
        record.type = std::int32_t(type);
        record.code = code;
        Bytes content(payload, tail);
        if (!mac && (flags & kFlagSealed)) {
            std::optional<Bytes> opened;
            // Without a key `opened` stays empty and the frame is reported like one whose tag does
            // not match.
            if (!sealKey.empty())
                opened = JVCoreCrypto::open(sealKey, kSalt, sealLabel, frameAAD(h, gwId), content);
            if (!opened) {
                records.push_back(faulty("frame does not decrypt", index, type));
                break;
            }
            content = std::move(*opened);
        }
        // Keyed payloads are handed over raw, whatever the code, and are not parsed as JSON.
        if (mac) {
            record.data = std::move(content);
        } else if (code != 0) {
            // A nonzero code means the content is an error text; it is copied before the move
            // empties `content`.
            record.error = stringFromBytes(content);
            record.data = std::move(content);
        } else {
            auto body = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
            if (!body || !body->isDictionary()) {
                records.push_back(faulty("frame body is not a JSON object", index, type));
                break;
            }
            // Set after parsing, because the JSON text is read straight from `content`, which the
            // next line moves away.
            record.body = std::move(*body);
            record.data = std::move(content);
        }
        records.push_back(std::move(record));
        // Steps over the whole frame: a 10-byte payload with a CRC takes 24 + 10 + 4 + 4 = 42
        // bytes.
        at += kHeaderLength + length + trailer + kSuffixLength;
    }
    return records;
}

} // namespace

std::uint8_t JVCoreLanModel::versionByte(std::string_view version)
{
    // strtod needs a terminated string, which a string_view does not promise.
    std::string text(version);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || v < 0)
        return 0;
    // "3.4" gives 34, and "3.4.1" too, as strtod stops at the second dot. Rounding absorbs binary
    // fractions that land just below a whole number; "30" is capped at 255.
    return std::uint8_t(std::min(255.0, std::round(v * 10)));
}

Bytes JVCoreLanModel::buildLegacyFrame(const Header& header, std::string_view gwId, const Bytes& content,
    std::string_view localKey, bool encrypt)
{
    // With an empty key the content goes out plain with a CRC, and the clear sealed flag tells the
    // receiver so.
    if (encrypt && !localKey.empty())
        return buildSealedFrame(header, gwId, content, bytesFromString(localKey), kFrameLabel);
    return finishFrame(headerBytes(header, 0, content.size()), content, false, {});
}

Bytes JVCoreLanModel::buildKeyedFrame(const Header& header, const Bytes& payload, const Bytes& frameKey)
{
    return finishFrame(headerBytes(header, kFlagMAC, payload.size()), payload, true, frameKey);
}

Bytes JVCoreLanModel::buildFrame(std::string_view gwId, std::int32_t type, std::int32_t index, const Value& body,
    std::string_view localKey, std::string_view version, bool encrypt)
{
    Header header { std::uint32_t(index), std::uint32_t(type), 0, versionByte(version), false };
    // Anything but a dictionary is sent as an empty object, since the parser accepts only a JSON
    // object when the code is 0.
    Value object = body.isDictionary() ? body : Value(Value::Dictionary {});
    return buildLegacyFrame(header, gwId, bytesFromString(object.toJSON()), localKey, encrypt);
}

Bytes JVCoreLanModel::buildFrame(std::int32_t type, std::int32_t index, const Bytes& payload, const Bytes& frameKey)
{
    // 34 is the byte versionByte() gives for "3.4".
    Header header { std::uint32_t(index), std::uint32_t(type), 0, 34, false };
    return buildKeyedFrame(header, payload, frameKey);
}

std::vector<JVCoreLanRecord> JVCoreLanModel::parse(const Bytes& data, bool tcp, std::string_view gwId,
    std::string_view, std::string_view localKey, const Bytes& frameKey)
{
    // Datagrams use neither the gwId nor the keys passed in.
    if (!tcp)
        return parseDatagram(data);
    return parseFrames(data, true, gwId, localKey, frameKey);
}

Bytes JVCoreLanModel::buildDatagram(std::int32_t type, const Value& body, bool encrypt, bool fromDevice)
{
    Header header { 0, std::uint32_t(type), 0, 0, fromDevice };
    Value object = body.isDictionary() ? body : Value(Value::Dictionary {});
    Bytes content = bytesFromString(object.toJSON());
    // Sealed with an empty gwId, which parseDatagram() has to match for the tag to check.
    if (encrypt)
        return buildSealedFrame(header, {}, content, bytesFromString(kDatagramKey), kDatagramLabel);
    return finishFrame(headerBytes(header, 0, content.size()), content, false, {});
}

std::vector<JVCoreLanRecord> JVCoreLanModel::parseDatagram(const Bytes& data)
{
    // Expects the device direction, so a datagram built with fromDevice false is reported as
    // faulty. With no frame key, one carrying a MAC is refused as well.
    return parseWith(data, true, {}, bytesFromString(kDatagramKey), kDatagramLabel, {});
}

std::vector<JVCoreLanRecord> JVCoreLanModel::parseFrames(const Bytes& data, bool fromDevice, std::string_view gwId,
    std::string_view localKey, const Bytes& frameKey)
{
    // The local key is used as raw text bytes, as in buildLegacyFrame().
    return parseWith(data, fromDevice, gwId, bytesFromString(localKey), kFrameLabel, frameKey);
}
