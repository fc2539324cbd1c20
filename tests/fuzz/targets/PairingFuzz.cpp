// What reaches the pairing code from outside: datagrams a device hears in
// EZ mode, the bytes either side of the AP exchange reads off the hotspot,
// and the register string the cloud hands over.

#include "sdk/activator/JVAPConfigExchange.h"
#include "sdk/activator/JVEZSequence.h"
#include "sdk/activator/JVQRConfigPayload.h"
#include "sdk/activator/JVRegisterString.h"
#include "tests/fuzz/targets/FuzzTargets.h"
#include "tools/devicesim/DeviceSimAPSession.h"
#include "tools/devicesim/DeviceSimEZDecoder.h"

namespace jvfuzz {

int ezDecoder(const std::uint8_t* data, std::size_t size)
{
    DeviceSimEZDecoder decoder;
    // Four bytes per observation: a marked first byte is a group address.
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        if (data[i] & 0x80)
            decoder.observeAddress({ 226, static_cast<std::uint8_t>(data[i + 1] & 0x7F), data[i + 2], data[i + 3] });
        else
            decoder.observeLength(((static_cast<std::size_t>(data[i]) << 8) | data[i + 1]) & 0x7FF);
    }
    auto heard = decoder.result();
    if (!heard)
        return 0;
    // Whatever it heard, the kit's own sequence for it reads back the same.
    auto sequence = JVEZSequence::make(heard->ssid, heard->password, heard->registerString);
    if (!sequence)
        return 0;
    DeviceSimEZDecoder again;
    for (auto length : sequence->broadcastLengths)
        again.observeLength(length);
    JV_FUZZ_CHECK(again.result());
    JV_FUZZ_CHECK(again.result()->ssid == heard->ssid);
    JV_FUZZ_CHECK(again.result()->password == heard->password);
    JV_FUZZ_CHECK(again.result()->registerString == heard->registerString);
    return 0;
}

int apExchange(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    JVAPFrameReader reader;
    reader.append(bytes);
    JVAPConfigExchange app;
    bool first = true;
    while (auto frame = reader.next()) {
        JV_FUZZ_CHECK(frame->payload.size() <= JVAPFrame::kMaxPayload);
        if (first) {
            (void)app.configFrame(*frame, "Home", "pw", "AYabcd1234wxyz");
            first = false;
        } else {
            // Nobody without the device's key can make a result that opens.
            auto result = app.readResult(*frame);
            JV_FUZZ_CHECK(!result);
        }
    }
    DeviceSimAPSession device;
    (void)device.receive(bytes);
    // Nobody without the app's key can make a configuration that opens.
    JV_FUZZ_CHECK(!device.config());
    return 0;
}

int registerString(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = JVRegisterString::parse(text);
    std::string token = JVRegisterString::tokenOf(text);
    JV_FUZZ_CHECK(token.empty() || token.size() == 8);
    if (parsed) {
        JV_FUZZ_CHECK(parsed->text() == text);
        JV_FUZZ_CHECK(parsed->token == token);
        JV_FUZZ_CHECK(JVRegisterString::fromParts(parsed->region, parsed->token, parsed->secret).has_value());
    }
    return 0;
}

} // namespace jvfuzz

namespace jvfuzz {

int qrPayload(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = JVQRConfigPayload::parse(text);
    if (!parsed)
        return 0;
    JV_FUZZ_CHECK(!parsed->ssid.empty() && parsed->ssid.size() <= 32);
    JV_FUZZ_CHECK(parsed->password.size() <= 64);
    JV_FUZZ_CHECK(JVRegisterString::parse(parsed->registerString).has_value());
    // What it read, written again, reads the same.
    auto again = JVQRConfigPayload::parse(JVQRConfigPayload::text(parsed->ssid, parsed->password, parsed->registerString));
    JV_FUZZ_CHECK(again && again->ssid == parsed->ssid && again->password == parsed->password
        && again->registerString == parsed->registerString);
    return 0;
}

} // namespace jvfuzz
