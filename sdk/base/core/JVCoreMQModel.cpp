#include "sdk/base/core/JVCoreMQModel.h"

#include <cstdio>
#include <span>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

constexpr std::size_t kMqHeaderLength = 8;
constexpr std::uint8_t kFormatVersion = 1;
constexpr std::uint8_t kContentJSON = 0;
constexpr std::uint8_t kContentRaw = 1;
const Bytes kMqSalt = bytesFromString("jv/mq/v1");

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
    Bytes aad(header, header + kMqHeaderLength);
    JVCoreCrypto::appendU16(aad, std::uint16_t(std::min<std::size_t>(channel.size(), 0xFFFF)));
    JVCoreCrypto::append(aad, channel.substr(0, 0xFFFF));
    return aad;
}

std::span<const std::uint8_t> bytesOf(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// Opens in place: the payload is read where it lies, the plaintext goes to
// a buffer the thread keeps, and both JSON documents are parsed straight
// from it.
std::optional<JVCoreMQModel::Envelope> openEnvelope(const Bytes& payload, std::string_view channel,
    std::string_view key)
{
    if (payload.size() < kMqHeaderLength || payload[0] != 'J' || payload[1] != 'M' || payload[2] != kFormatVersion)
        return std::nullopt;
    std::uint8_t kind = payload[3];
    std::uint8_t keyMode = payload[4];
    std::uint8_t direction = payload[5];
    std::uint8_t content = payload[6];
    if ((kind != 1 && kind != 2) || keyMode != (key.empty() ? 0 : 1) || (direction != 1 && direction != 2)
        || content > kContentRaw || payload[7] != 0)
        return std::nullopt;
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind(kind);
    envelope.direction = JVCoreMQModel::Direction(direction);
    thread_local Bytes aad;
    thread_local Bytes plain;
    aad.assign(payload.begin(), payload.begin() + kMqHeaderLength);
    channel = channel.substr(0, 0xFFFF);
    JVCoreCrypto::appendU16(aad, std::uint16_t(channel.size()));
    JVCoreCrypto::append(aad, channel);
    auto sealed = std::span<const std::uint8_t>(payload).subspan(kMqHeaderLength);
    bool opened = key.empty()
        ? JVCoreCrypto::open(JarvoSmartCore::appKeyMaterial(), kMqSalt, labelFor(envelope.kind), aad, sealed, plain)
        : JVCoreCrypto::open(bytesOf(key), kMqSalt, labelFor(envelope.kind), aad, sealed, plain);
    if (!opened || plain.size() < 4)
        return std::nullopt;
    std::size_t metaLength = JVCoreCrypto::readU32(plain.data());
    if (metaLength > plain.size() - 4)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(plain.data());
    auto meta = Value::fromJSON(std::string_view(text + 4, metaLength));
    if (!meta || !meta->isDictionary())
        return std::nullopt;
    envelope.meta = std::move(*meta);
    std::string_view body(text + 4 + metaLength, plain.size() - 4 - metaLength);
    if (content == kContentRaw) {
        envelope.body = Value(Bytes(body.begin(), body.end()));
    } else {
        auto parsed = Value::fromJSON(body);
        if (!parsed)
            return std::nullopt;
        envelope.body = std::move(*parsed);
    }
    return envelope;
}

std::optional<JVCoreMQMessage> messageFrom(JVCoreMQModel::Envelope&& envelope)
{
    const Value& meta = envelope.meta;
    const Value& devId = meta["devId"];
    const Value& protocol = meta["protocol"];
    if (!devId.isString() || !protocol.isInteger())
        return std::nullopt;
    JVCoreMQMessage message;
    message.gwId = devId.stringValue();
    message.data = std::move(envelope.body);
    message.protocol = protocol.intValue();
    const Value& r = meta["r"];
    const Value& s = meta["s"];
    const Value& type = meta["type"];
    message.r = r.isInteger() ? r.intValue() : 0;
    message.s = s.isInteger() ? s.intValue() : -1;
    if (type.isString())
        message.type = type.stringValue();
    return message;
}

std::string_view lastPart(std::string_view topic)
{
    std::size_t slash = topic.rfind('/');
    return slash == std::string_view::npos ? topic : topic.substr(slash + 1);
}

std::optional<JVCoreMQMessage> decodeKind(const Bytes& payload, std::string_view topic, std::string_view key,
    JVCoreMQModel::Kind kind)
{
    auto envelope = openEnvelope(payload, lastPart(topic), key);
    if (!envelope || envelope->kind != kind || envelope->direction != JVCoreMQModel::Direction::ToApp)
        return std::nullopt;
    return messageFrom(std::move(*envelope));
}

} // namespace

std::optional<Bytes> JVCoreMQModel::encode(std::string_view devId, const Value& body, std::string_view localKey,
    std::int64_t protocol, std::int64_t publishS, std::int64_t publishR, double pv, double time, double expire)
{
    if (localKey.empty() || !body.isDictionary())
        return std::nullopt;
    char pvText[32];
    std::snprintf(pvText, sizeof pvText, "%.1f", pv);
    Envelope envelope;
    envelope.meta = Value::dict({ { "devId", std::string(devId) }, { "protocol", protocol }, { "pv", pvText },
        { "t", std::int64_t(time) }, { "s", publishS }, { "r", publishR } });
    if (expire > 0)
        envelope.meta.set("expire", std::int64_t(expire));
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
    Bytes sealed = JVCoreCrypto::seal(keyMaterial(key), kMqSalt, labelFor(envelope.kind), aadFor(out.data(), channel),
        plain);
    if (sealed.empty())
        return std::nullopt;
    out.insert(out.end(), sealed.begin(), sealed.end());
    return out;
}

std::optional<JVCoreMQModel::Envelope> JVCoreMQModel::open(const Bytes& payload, std::string_view channel,
    std::string_view key)
{
    return openEnvelope(payload, channel, key);
}

std::string JVCoreMQModel::channelOfTopic(std::string_view topic)
{
    std::size_t slash = topic.rfind('/');
    return std::string(slash == std::string_view::npos ? topic : topic.substr(slash + 1));
}
