#include "sdk/mesh/blemesh/JVBLEMeshCommand.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <openssl/rand.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"

namespace {

struct Sequence {
    std::mutex lock;
    bool set { false };
    std::uint8_t s0 { 0 }, s1 { 0 }, s2 { 0 };
};

Sequence& sequence()
{
    static Sequence& s = *new Sequence();
    return s;
}

// A uniform value in [low, high] from the secure generator.
std::uint8_t secureIn(std::uint8_t low, std::uint8_t high)
{
    unsigned span = unsigned(high - low) + 1;
    unsigned limit = 256 - (256 % span);
    for (;;) {
        std::uint8_t b = 0;
        if (RAND_bytes(&b, 1) == 1 && b < limit)
            return std::uint8_t(low + b % span);
    }
}

constexpr const char* kOpcodes[] = { "e0", "d7", "dd", "e3", "e0", "cf", "d0", "da", "d2", "e2", "e2", "e2", "d2", "ea",
    "ea", "d2", "ea", "f2", "ea", "f4", "e2", "ea" };

} // namespace

std::optional<std::uint8_t> JVBLEMeshCommand::opcodeOf(std::uint64_t commandType)
{
    if (commandType < 170 || commandType > 191)
        return std::nullopt;
    return std::uint8_t(std::strtoul(kOpcodes[commandType - 170], nullptr, 16));
}

std::optional<std::string> JVBLEMeshCommand::commandString() const
{
    if (commandType < 170 || commandType > 191)
        return std::nullopt;
    return std::string(kOpcodes[commandType - 170]);
}

std::string JVBLEMeshCommand::destination() const
{
    unsigned hi = (address >> 8) & 0xFF, lo = address & 0xFF;
    char buf[8];
    if (isGroup)
        std::snprintf(buf, sizeof buf, "%02x %02x", lo, hi);
    else
        std::snprintf(buf, sizeof buf, "%02x %02x", hi, lo);
    return buf;
}

std::size_t JVBLEMeshCommand::frameLength() const
{
    std::size_t digits = 0;
    for (char c : pcc + paramsText())
        digits += std::isxdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    return 8 + digits / 2;
}

std::string JVBLEMeshCommand::paramsText() const
{
    std::string out;
    if (dataParams.size() > 10)
        return out;
    for (const auto& p : dataParams)
        out += " " + p;
    return out;
}

Bytes JVBLEMeshCommand::command() const
{
    std::uint8_t s0, s1, s2;
    {
        Sequence& seq = sequence();
        std::lock_guard l(seq.lock);
        if (!seq.set) {
            seq.s2 = secureIn(1, 253);
            seq.s0 = secureIn(1, 254);
            seq.s1 = secureIn(1, 254);
            seq.set = true;
        }
        if (seq.s2 >= 254)
            seq.s2 = 1;
        s0 = seq.s0, s1 = seq.s1, s2 = seq.s2;
        seq.s2++;
    }
    char head[32];
    std::snprintf(head, sizeof head, "%02x %02x %02x 00 00 ", s0, s1, s2);
    std::string text = head + destination() + " " + commandString().value_or("") + " " + pcc + paramsText();
    JV_BLEMESH_LOG_DEBUG("[🚗] Send ble command「」==>> " + text
        + (logDescription.empty() ? std::string() : "\n desc: " + logDescription));
    return jvsdk_dataFromHexString(text);
}

std::string JVBLEMeshCommand::raw() const
{
    std::string text = destination() + " " + commandString().value_or("") + " " + pcc + paramsText();
    JV_BLEMESH_LOG_DEBUG("[🚀] Send raw command「」==>> " + text
        + (logDescription.empty() ? std::string() : "\n desc: " + logDescription));
    return text;
}

void JVBLEMeshCommand::setSequenceForTesting(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2)
{
    Sequence& seq = sequence();
    std::lock_guard l(seq.lock);
    seq.set = true;
    seq.s0 = s0, seq.s1 = s1, seq.s2 = s2;
}

void JVBLEMeshCommand::resetSequenceForTesting()
{
    Sequence& seq = sequence();
    std::lock_guard l(seq.lock);
    seq.set = false;
}
