/*
 * Turns the plaintext bodies of control, video and audio messages into bytes and back. encode()
 * runs before a packet is sealed and parse() after it is opened. The parse functions check the
 * length before reading fixed offsets and report bad input as a kBadData error that names the
 * offending value.
 */
#include "sdk/camera/framework/link/JVLinkMessages.h"

#include "sdk/camera/framework/link/JVLinkBytes.h"
#include "sdk/camera/framework/link/JVLinkPacket.h"

namespace {
std::unexpected<NSError> bad(const std::string& what)
{
    return makeError(JVLinkCode::kDomain, JVLinkCode::kBadData, what);
}
} // namespace

Bytes JVLinkControl::encode() const
{
    Bytes out;
    jvlink::putU16(out, id);
    out.push_back(std::uint8_t(kind));
    std::string json = message.toJSON();
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

Result<JVLinkControl> JVLinkControl::parse(std::span<const std::uint8_t> body)
{
    if (body.size() < 3)
        return bad("control message of " + std::to_string(body.size()) + " bytes has no id and kind");
    JVLinkControl control;
    control.id = jvlink::getU16(body.data());
    // The limit is the highest Kind, Working; it has to grow with the enum. The check comes before
    // the cast so that no unnamed kind gets through.
    if (body[2] > 3)
        return bad("control message kind " + std::to_string(body[2]) + " is unknown");
    control.kind = Kind(body[2]);
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(body.data() + 3), body.size() - 3));
    if (!parsed)
        return bad("control message " + std::to_string(control.id) + " is not JSON: " + parsed.error().message());
    // Valid JSON of another shape, such as a number or an array, is refused here, so message is a
    // dictionary in every parsed control.
    if (!parsed->isDictionary())
        return bad("control message " + std::to_string(control.id) + " is not a JSON object");
    control.message = std::move(*parsed);
    return control;
}

Bytes JVLinkVideoFragment::encode() const
{
    Bytes out;
    out.reserve(kHeaderSize + payload.size());
    // The fields take 4 + 8 + 1 + 2 + 2 = 17 bytes, which is kHeaderSize; parse() reads them at
    // offsets 0, 4, 12, 13 and 15.
    jvlink::putU32(out, frame);
    jvlink::putU64(out, timeMs);
    out.push_back(flags);
    jvlink::putU16(out, index);
    jvlink::putU16(out, count);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Result<JVLinkVideoFragment> JVLinkVideoFragment::parse(std::span<const std::uint8_t> body)
{
    if (body.size() < kHeaderSize)
        return bad("video fragment of " + std::to_string(body.size()) + " bytes is shorter than its header");
    JVLinkVideoFragment f;
    f.frame = jvlink::getU32(body.data());
    f.timeMs = jvlink::getU64(body.data() + 4);
    f.flags = body[12];
    f.index = jvlink::getU16(body.data() + 13);
    f.count = jvlink::getU16(body.data() + 15);
    // Indexes start at 0: with a count of 3, index 2 is the last fragment and 3 is refused.
    if (f.count == 0 || f.index >= f.count)
        return bad("video fragment " + std::to_string(f.index) + " of " + std::to_string(f.count));
    // A full fragment is 17 + 1200 = 1217 bytes, padded to 1232; IV, tag and the 12-byte packet
    // header bring it to 1292 on the wire.
    if (body.size() - kHeaderSize > kMaxPayload)
        return bad("video fragment payload of " + std::to_string(body.size() - kHeaderSize) + " bytes");
    f.payload.assign(body.begin() + kHeaderSize, body.end());
    return f;
}

Bytes JVLinkAudioPacket::encode() const
{
    Bytes out;
    jvlink::putU64(out, timeMs);
    out.insert(out.end(), opus.begin(), opus.end());
    return out;
}

Result<JVLinkAudioPacket> JVLinkAudioPacket::parse(std::span<const std::uint8_t> body)
{
    // Eight bytes of time and at least one byte of sound.
    if (body.size() < 9)
        return bad("audio packet of " + std::to_string(body.size()) + " bytes holds no sound");
    JVLinkAudioPacket p;
    p.timeMs = jvlink::getU64(body.data());
    p.opus.assign(body.begin() + 8, body.end());
    return p;
}
