#include "sdk/base/core/JVCoreMQModel.h"

#include <cstdio>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

constexpr std::size_t kHeaderLength = 8;
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::uint8_t kContentJSON = 0;
constexpr std::uint8_t kContentRaw = 1;
const Bytes kSalt = bytesFromString("jv/mq/v1");

std::string_view labelFor(JVCoreMQModel::Kind kind)
{
    return kind == JVCoreMQModel::Kind::Envelope ? "jv/mq/env/v1" : "jv/mq/data/v1";
}

Bytes keyMaterial(std::string_view key)
{
    return key.empty() ? JarvoSmartCore::appKeyMaterial() : bytesFromString(key);
}

Bytes aadFor(const std::uint8_t* header, std::string_view channel)
{
    Bytes aad(header, header + kHeaderLength);
    JVCoreCrypto::appendU16(aad, std::uint16_t(std::min<std::size_t>(channel.size(), 0xFFFF)));
    JVCoreCrypto::append(aad, channel.substr(0, 0xFFFF));
    return aad;
}

std::optional<JVCoreMQMessage> messageFrom(const JVCoreMQModel::Envelope& envelope)
{
    const Value& meta = envelope.meta;
    if (!meta["devId"].isString() || !meta["protocol"].isInteger())
        return std::nullopt;
    JVCoreMQMessage message;
    message.gwId = meta["devId"].stringValue();
    message.data = envelope.body;
    message.protocol = meta["protocol"].intValue();
    message.r = meta["r"].isInteger() ? meta["r"].intValue() : 0;
    message.s = meta["s"].isInteger() ? meta["s"].intValue() : -1;
    message.type = meta["type"].isString() ? meta["type"].stringValue() : std::string();
    return message;
}

std::optional<JVCoreMQMessage> decodeKind(const Bytes& payload, std::string_view topic, std::string_view key,
    JVCoreMQModel::Kind kind)
{
    auto envelope = JVCoreMQModel::open(payload, JVCoreMQModel::channelOfTopic(topic), key);
    if (!envelope || envelope->kind != kind || envelope->direction != JVCoreMQModel::Direction::ToApp)
        return std::nullopt;
    return messageFrom(*envelope);
}

} // namespace

std::optional<Bytes> JVCoreMQModel::encode(std::string_view devId, const Value& body, std::string_view localKey,
    std::int64_t protocol, std::int64_t publishS, std::int64_t publishR, double pv, double time)
{
    if (localKey.empty() || !body.isDictionary())
        return std::nullopt;
    char pvText[32];
    std::snprintf(pvText, sizeof pvText, "%.1f", pv);
    Envelope envelope;
    envelope.meta = Value::dict({ { "devId", std::string(devId) }, { "protocol", protocol }, { "pv", pvText },
        { "t", std::int64_t(time) }, { "s", publishS }, { "r", publishR } });
    envelope.body = body;
    return seal(envelope, devId, localKey);
}

std::optional<JVCoreMQMessage> JVCoreMQModel::decode(const Bytes& payload, std::string_view topic,
    std::string_view key, double)
{
    return decodeKind(payload, topic, key, Kind::Envelope);
}

std::optional<JVCoreMQMessage> JVCoreMQModel::decodeDataChannel(const Bytes& payload, std::string_view topic,
    std::string_view key)
{
    return decodeKind(payload, topic, key, Kind::DataChannel);
}

std::optional<Bytes> JVCoreMQModel::seal(const Envelope& envelope, std::string_view channel, std::string_view key)
{
    Bytes body;
    std::uint8_t content = kContentJSON;
    if (envelope.body.isData()) {
        body = envelope.body.dataValue();
        content = kContentRaw;
    } else if (envelope.body.isNil() || envelope.body.isObject()) {
        return std::nullopt;
    } else {
        body = bytesFromString(envelope.body.toJSON());
    }
    std::string meta = envelope.meta.toJSON();
    Bytes plain;
    JVCoreCrypto::appendU32(plain, std::uint32_t(meta.size()));
    JVCoreCrypto::append(plain, meta);
    plain.insert(plain.end(), body.begin(), body.end());

    Bytes out { 'J', 'M', kFormatVersion, std::uint8_t(envelope.kind), std::uint8_t(key.empty() ? 0 : 1),
        std::uint8_t(envelope.direction), content, 0 };
    Bytes sealed = JVCoreCrypto::seal(keyMaterial(key), kSalt, labelFor(envelope.kind), aadFor(out.data(), channel),
        plain);
    if (sealed.empty())
        return std::nullopt;
    out.insert(out.end(), sealed.begin(), sealed.end());
    return out;
}

std::optional<JVCoreMQModel::Envelope> JVCoreMQModel::open(const Bytes& payload, std::string_view channel,
    std::string_view key)
{
    if (payload.size() < kHeaderLength || payload[0] != 'J' || payload[1] != 'M' || payload[2] != kFormatVersion)
        return std::nullopt;
    std::uint8_t kind = payload[3];
    std::uint8_t keyMode = payload[4];
    std::uint8_t direction = payload[5];
    std::uint8_t content = payload[6];
    if ((kind != 1 && kind != 2) || keyMode != (key.empty() ? 0 : 1) || (direction != 1 && direction != 2)
        || content > kContentRaw || payload[7] != 0)
        return std::nullopt;
    Envelope envelope;
    envelope.kind = Kind(kind);
    envelope.direction = Direction(direction);
    std::optional<Bytes> plain = JVCoreCrypto::open(keyMaterial(key), kSalt, labelFor(envelope.kind),
        aadFor(payload.data(), channel), Bytes(payload.begin() + kHeaderLength, payload.end()));
    if (!plain || plain->size() < 4)
        return std::nullopt;
    std::size_t metaLength = JVCoreCrypto::readU32(plain->data());
    if (metaLength > plain->size() - 4)
        return std::nullopt;
    auto meta = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(plain->data() + 4), metaLength));
    if (!meta || !meta->isDictionary())
        return std::nullopt;
    envelope.meta = std::move(*meta);
    Bytes body(plain->begin() + std::ptrdiff_t(4 + metaLength), plain->end());
    if (content == kContentRaw) {
        envelope.body = Value(std::move(body));
    } else {
        auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        if (!parsed)
            return std::nullopt;
        envelope.body = std::move(*parsed);
    }
    return envelope;
}

std::string JVCoreMQModel::channelOfTopic(std::string_view topic)
{
    std::size_t slash = topic.rfind('/');
    return std::string(slash == std::string_view::npos ? topic : topic.substr(slash + 1));
}
