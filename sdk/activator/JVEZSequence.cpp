#include "sdk/activator/JVEZSequence.h"

#include "sdk/activator/JVActivatorErrors.h"

std::uint8_t JVEZSequence::crc8(const std::uint8_t* data, std::size_t length)
{
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::string JVEZSequence::addressText(const std::array<std::uint8_t, 4>& address)
{
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "."
        + std::to_string(address[3]);
}

Result<JVEZSequence> JVEZSequence::make(std::string_view ssid, std::string_view password, std::string_view registerString)
{
    if (ssid.empty() || ssid.size() > kMaxSsid)
        return std::unexpected(JVActivatorErrors::badArgument("a Wi-Fi name has 1 to 32 bytes"));
    if (password.size() > kMaxPassword)
        return std::unexpected(JVActivatorErrors::badArgument("a Wi-Fi password has at most 64 bytes"));
    if (registerString.empty() || registerString.size() > kMaxRegisterString)
        return std::unexpected(JVActivatorErrors::badArgument("no pairing token"));

    JVEZSequence sequence;
    Bytes& frame = sequence.frame;
    frame.reserve(4 + ssid.size() + password.size() + registerString.size() + 4);
    frame.push_back(0);
    for (std::string_view part : { ssid, password, registerString }) {
        frame.push_back(static_cast<std::uint8_t>(part.size()));
        frame.insert(frame.end(), part.begin(), part.end());
    }
    frame[0] = static_cast<std::uint8_t>(frame.size() - 1);
    frame.push_back(crc8(frame.data() + 1, frame.size() - 1));

    // Groups of four bytes, the last one padded with zeros.
    Bytes padded = frame;
    while (padded.size() % 4 != 0)
        padded.push_back(0);
    std::size_t groups = padded.size() / 4;
    sequence.broadcastLengths.reserve(kGuide.size() + groups * 6);
    sequence.broadcastLengths.assign(kGuide.begin(), kGuide.end());
    for (std::size_t g = 0; g < groups; ++g) {
        const std::uint8_t* bytes = padded.data() + g * 4;
        std::uint8_t checked[5] = { static_cast<std::uint8_t>(g), bytes[0], bytes[1], bytes[2], bytes[3] };
        sequence.broadcastLengths.push_back(static_cast<std::uint16_t>(128 + g));
        sequence.broadcastLengths.push_back(static_cast<std::uint16_t>(64 + (crc8(checked, 5) & 0x3F)));
        for (int i = 0; i < 4; ++i)
            sequence.broadcastLengths.push_back(static_cast<std::uint16_t>(256 + bytes[i]));
    }

    std::size_t pairs = (frame.size() + 1) / 2;
    sequence.multicastAddresses.reserve(pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
        std::uint8_t second = 2 * k + 1 < frame.size() ? frame[2 * k + 1] : 0;
        sequence.multicastAddresses.push_back({ 226, static_cast<std::uint8_t>(k), frame[2 * k], second });
    }
    return sequence;
}
