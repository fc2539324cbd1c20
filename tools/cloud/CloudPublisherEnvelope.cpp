/*
 * Packs a message into an eight-byte clear header followed by one sealed block, and unpacks it
 * again. Both directions rebuild the same additional data from that header and the channel through
 * aadOf, so the two sides must agree on them as well as on the key. A payload that fails a check,
 * does not open or does not parse gives nullopt, not a partly filled message.
 */
#include "tools/cloud/CloudPublisherEnvelope.h"

#include "tools/cloud/CloudCrypto.h"

namespace {

constexpr std::size_t kHeaderLength = 8;
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::uint8_t kKindEnvelope = 1;
constexpr std::uint8_t kContentJSON = 0;
constexpr const char* kLabel = "jv/mq/env/v1";

const Bytes& envelopeSalt()
{
    static const Bytes salt = bytesFromString("jv/mq/v1");
    return salt;
}

void appendU32(Bytes& out, std::uint32_t value)
{
    // The most significant byte goes first, so 258 is written as 00 00 01 02. The shift is signed
    // because the loop ends when it drops below zero.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

Bytes aadOf(const Bytes& header, const std::string& channel)
{
    // Channel "42" gives the eight header bytes, then 00 02, then the two characters, 12 bytes in
    // all. The header passed in must hold at least eight bytes.
    Bytes aad(header.begin(), header.begin() + kHeaderLength);
    std::size_t length = std::min<std::size_t>(channel.size(), 0xFFFF);
    aad.push_back(std::uint8_t(length >> 8));
    aad.push_back(std::uint8_t(length));
    aad.insert(aad.end(), channel.begin(), channel.begin() + std::ptrdiff_t(length));
    return aad;
}

} // namespace

std::optional<Bytes> CloudPublisherEnvelope::seal(const Message& message, const std::string& channel, const Key& key)
{
    if (message.body.isNil() || message.body.isData() || message.body.isObject())
        return std::nullopt;
    std::string meta = message.meta.toJSON();
    std::string body = message.body.toJSON();
    Bytes plain;
    appendU32(plain, std::uint32_t(meta.size()));
    plain.insert(plain.end(), meta.begin(), meta.end());
    plain.insert(plain.end(), body.begin(), body.end());

    Bytes out { 'J', 'M', kFormatVersion, kKindEnvelope, std::uint8_t(key.local ? 1 : 0),
        std::uint8_t(message.direction), kContentJSON, 0 };
    // At this point out is just the header, which is the part bound in as additional data; the
    // sealed bytes may be appended only afterwards.
    Bytes sealed = CloudCrypto::seal(key.ikm, envelopeSalt(), kLabel, aadOf(out, channel), plain);
    if (sealed.empty())
        return std::nullopt;
    out.insert(out.end(), sealed.begin(), sealed.end());
    return out;
}

std::optional<CloudPublisherEnvelope::Message> CloudPublisherEnvelope::open(const Bytes& payload,
    const std::string& channel, const Key& key)
{
    // The direction byte is limited to 1 or 2 here because the return below casts it to the enum
    // without another look.
    if (payload.size() < kHeaderLength || payload[0] != 'J' || payload[1] != 'M' || payload[2] != kFormatVersion
        || payload[3] != kKindEnvelope || payload[4] != (key.local ? 1 : 0) || (payload[5] != 1 && payload[5] != 2)
        || payload[6] != kContentJSON || payload[7] != 0)
        return std::nullopt;
    Bytes header(payload.begin(), payload.begin() + kHeaderLength);
    Bytes sealed(payload.begin() + kHeaderLength, payload.end());
    auto plain = CloudCrypto::open(key.ikm, envelopeSalt(), kLabel, aadOf(header, channel), sealed);
    if (!plain || plain->size() < 4)
        return std::nullopt;
    // With metadata {} the prefix reads 2 and the body starts at offset 6. The size check above
    // keeps the next subtraction from wrapping.
    std::size_t metaLength = std::size_t((*plain)[0]) << 24 | std::size_t((*plain)[1]) << 16
        | std::size_t((*plain)[2]) << 8 | std::size_t((*plain)[3]);
    if (metaLength > plain->size() - 4)
        return std::nullopt;
    std::string text(plain->begin() + 4, plain->end());
    auto meta = Value::fromJSON(std::string_view(text).substr(0, metaLength));
    auto body = Value::fromJSON(std::string_view(text).substr(metaLength));
    if (!meta || !meta->isDictionary() || !body)
        return std::nullopt;
    return Message { Direction(payload[5]), std::move(*meta), std::move(*body) };
}
