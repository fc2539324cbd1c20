// The camera link's parsers of what a camera (or anyone on the network)
// sends: packets and the TCP stream, sealed bodies, handshake bodies,
// control and media bodies, fragments in any order; and camsim's own
// readers of what an app sends.

#include "sdk/camera/framework/JVLinkCandidate.h"
#include "sdk/camera/framework/link/JVLinkCipher.h"
#include "sdk/camera/framework/link/JVLinkHandshake.h"
#include "sdk/camera/framework/link/JVLinkMessages.h"
#include "sdk/camera/framework/link/JVLinkReassembler.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/camsim/CamSimProfile.h"
#include "tools/camsim/CamSimWire.h"

namespace jvfuzz {

// A packet parses or is refused with a reason; a parsed one encodes back to
// the same bytes; the stream framer never hands out more than it was given.
int cameraLinkPacket(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    auto packet = JVLinkPacket::parse(bytes);
    if (packet)
        JV_FUZZ_CHECK(packet->encode() == Bytes(data, data + size));
    else
        JV_FUZZ_CHECK(!packet.error().message().empty());
    static JVLinkCipher* opener = new JVLinkCipher(Bytes(32, 1), Bytes(32, 2), JVLinkCipher::kCameraToClient);
    if (packet && JVLinkPacket::isSealed(packet->type))
        JV_FUZZ_CHECK(!opener->open(*packet).has_value()); // nobody outside has the key
    JVLinkStreamFramer framer;
    std::size_t out = 0;
    for (std::size_t at = 0; at < size; at += 97) {
        if (!framer.append(bytes.subspan(at, std::min<std::size_t>(97, size - at))))
            break;
        Bytes next;
        while (framer.next(next)) {
            JV_FUZZ_CHECK(next.size() >= JVLinkPacket::kHeaderSize && next.size() <= JVLinkPacket::kMaxSize);
            out += next.size() + 2;
        }
    }
    JV_FUZZ_CHECK(out <= size);
    return 0;
}

// Handshake bodies and rendezvous texts from the network.
int cameraLinkHandshake(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    if (auto hello = JVLinkHello::parse(bytes)) {
        JV_FUZZ_CHECK(hello->encode() == Bytes(data, data + size));
        JV_FUZZ_CHECK(!hello->cameraId.empty() && hello->publicKey.size() == 32);
    }
    if (auto challenge = JVLinkChallenge::parse(bytes)) {
        JV_FUZZ_CHECK(challenge->encode() == Bytes(data, data + size));
        static JVLinkKeyPair* mine = new JVLinkKeyPair(JVLinkKeyPair::generate());
        auto secret = mine->agree(challenge->publicKey);
        JV_FUZZ_CHECK(!secret || secret->size() == 32);
    }
    if (auto refusal = JVLinkRefusal::parse(bytes)) {
        JV_FUZZ_CHECK(refusal->code < 0 && refusal->tag.size() == 32);
        JV_FUZZ_CHECK(refusal->encode() == Bytes(data, data + size));
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& c : JVLinkCandidate::fromToken(text))
        JV_FUZZ_CHECK(c.port != 0 && !c.host.empty());
    if (auto server = JVLinkServer::parse(text))
        JV_FUZZ_CHECK(server->port != 0);
    return 0;
}

// Control, video and audio bodies as they come out of a sealed packet.
int cameraLinkControl(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    if (auto control = JVLinkControl::parse(bytes)) {
        JV_FUZZ_CHECK(control->message.isDictionary());
        auto again = JVLinkControl::parse(control->encode());
        JV_FUZZ_CHECK(again && again->id == control->id && again->message == control->message);
    }
    if (auto fragment = JVLinkVideoFragment::parse(bytes)) {
        JV_FUZZ_CHECK(fragment->index < fragment->count);
        JV_FUZZ_CHECK(fragment->encode() == Bytes(data, data + size));
    }
    if (auto audio = JVLinkAudioPacket::parse(bytes))
        JV_FUZZ_CHECK(!audio->opus.empty());
    return 0;
}

// Fragments cut from the bytes in any order: frames come out in order,
// never larger than what went in, and each one whole.
int cameraLinkReassembly(const std::uint8_t* data, std::size_t size)
{
    JVLinkReassembler reassembler;
    std::size_t given = 0, taken = 0;
    std::uint32_t last = 0;
    for (std::size_t at = 0; at + 6 <= size;) {
        JVLinkVideoFragment f;
        f.frame = data[at] % 40;
        f.flags = data[at + 1] & 3;
        f.count = std::uint16_t(1 + data[at + 2] % 8);
        f.index = std::uint16_t(data[at + 3] % f.count);
        f.timeMs = 1000u + f.frame * 100u;
        std::size_t length = std::min<std::size_t>(data[at + 4] % 32, size - at - 5);
        f.payload.assign(data + at + 5, data + at + 5 + length);
        given += f.payload.size();
        at += 5 + length;
        for (const auto& frame : reassembler.add(f)) {
            JV_FUZZ_CHECK(frame.number > last || last == 0);
            last = frame.number;
            taken += frame.data.size();
        }
    }
    JV_FUZZ_CHECK(taken <= given);
    return 0;
}

// camsim's readers: its packet parser, the opener of a session whose keys
// an attacker does not have, and its profile list.
int camsimWire(const std::uint8_t* data, std::size_t size)
{
    auto packet = camsim::parseWire(std::span(data, size));
    if (packet) {
        static camsim::WireSession* session = new camsim::WireSession(camsim::WireKeys { Bytes(32, 3), Bytes(32, 4),
            Bytes(32, 5), Bytes(32, 6) });
        JV_FUZZ_CHECK(!session->open(*packet).has_value());
    }
    auto profiles = CamSimProfile::listFromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (profiles)
        for (const auto& p : *profiles)
            JV_FUZZ_CHECK(!p.devId.empty() && (p.udp || p.tcp));
    return 0;
}

} // namespace jvfuzz
