// The plain BLE+Wi-Fi road as a node answers it (docs/protocols.md 54.5):
// 55 aa frames in chunks of at most 20 bytes on the configuration service;
// the query trades randoms under the pairing key, the credentials come
// sealed under the CRC-8 session key. A node that takes credentials prints
// "blenode wifi <uuid> <JSON>" so a test can play its joining the network.

#include <openssl/evp.h>

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Value.h"
#include "tools/bleair/Node.h"

namespace bleair {

namespace {

// Rebuilds configuration frames from written chunks and answers them in two steps.
// onWifiConfigWrite gathers bytes in the peer's wifiIn until a whole frame is there, then checks
// it and acts on its command. 0xE0 must come first, since it derives the peer's wifiSession, the
// key that 0xE1 needs to open the credentials and seal the result. Replies go out through
// wifiConfigAnswer.
constexpr const char* kWifiNotifyChar = "00001002-6A61-7276-626C-636F6E666967";
constexpr const char* kWifiService = "00001000-6A61-7276-626C-636F6E666967";

// AES-128-ECB with the PKCS#7 padding OpenSSL applies by default, so 6 bytes seal to 16 and come
// back as 6. A key that is not 16 bytes, empty input or bad padding gives nullopt.
std::optional<Bytes> wifiEcb(bool encrypt, const Bytes& in, const Bytes& key)
{
    if (key.size() != 16 || in.empty())
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return std::nullopt;
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(std::size_t(n + tail));
    return out;
}

// CRC-8 (polynomial 0x07) of one byte: the session key's table.
std::uint8_t wifiCrc8(std::uint8_t a)
{
    // 0x01 is shifted to 0x80 in seven rounds, and the eighth drops that bit and leaves 0x07.
    for (int k = 0; k < 8; ++k)
        a = (a & 0x80) ? std::uint8_t((a << 1) ^ 0x07) : std::uint8_t(a << 1);
    return a;
}

} // namespace

// Sends nothing unless the central has subscribed. A 16-byte payload makes a 23-byte frame, 6 of
// header and 1 of checksum around it, which goes out as chunks of 20 and 3.
void Node::wifiConfigAnswer(const std::string& central, std::uint8_t command, const Bytes& payload)
{
    auto peer = m_peers.find(central);
    if (peer == m_peers.end() || !peer->second.wifiNotifying)
        return;
    Bytes frame { 0x55, 0xAA, 0x00, command, std::uint8_t(payload.size() >> 8), std::uint8_t(payload.size()) };
    frame.insert(frame.end(), payload.begin(), payload.end());
    unsigned sum = 0;
    for (auto b : frame)
        sum += b;
    frame.push_back(std::uint8_t(sum));
    for (std::size_t at = 0; at < frame.size(); at += 20)
        send({ .type = JVAirType::Notify, .peer = central, .service = kWifiService, .characteristic = kWifiNotifyChar,
            .value = Bytes(frame.begin() + std::ptrdiff_t(at), frame.begin() + std::ptrdiff_t(std::min(frame.size(), at + 20))) });
}

void Node::onWifiConfigWrite(const std::string& central, const Bytes& chunk)
{
    auto& peer = m_peers[central];
    peer.wifiIn.insert(peer.wifiIn.end(), chunk.begin(), chunk.end());
    if (peer.wifiIn.size() < 6)
        return;
    // Without the marker at the start all gathered bytes are dropped, so the next chunk has to
    // begin a frame.
    if (peer.wifiIn[0] != 0x55 || peer.wifiIn[1] != 0xAA) {
        peer.wifiIn.clear();
        return;
    }
    std::size_t n = (std::size_t(peer.wifiIn[4]) << 8) | peer.wifiIn[5];
    if (peer.wifiIn.size() < n + 7)
        return;
    Bytes frame(peer.wifiIn.begin(), peer.wifiIn.begin() + std::ptrdiff_t(n + 7));
    // Emptied before the checks, so a frame that fails them leaves nothing in front of the next
    // one.
    peer.wifiIn.clear();
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i)
        sum += frame[i];
    if (frame.back() != std::uint8_t(sum) || frame[2] != 0)
        return;
    Bytes payload(frame.begin() + 6, frame.end() - 1);
    Bytes key = hexDecode(m_record.pairingKey).value_or(Bytes {});
    if (frame[3] == 0xE0) {
        auto randomApp = wifiEcb(false, payload, key);
        if (!randomApp || randomApp->size() < 6)
            return;
        Bytes randomDevice = nodeRandomBytes(6);
        // Session key: table entries of the mixed random, then of the key's first ten bytes.
        peer.wifiSession.clear();
        for (std::size_t i = 0; i < 6; ++i)
            peer.wifiSession.push_back(wifiCrc8(std::uint8_t((*randomApp)[i] ^ randomDevice[i])));
        // Six mixed bytes and these ten make the 16 that wifiEcb requires. Indexing key is within
        // bounds because the decryption above succeeds only with a 16-byte key.
        for (std::size_t i = 0; i < 10; ++i)
            peer.wifiSession.push_back(wifiCrc8(key[i]));
        if (auto sealed = wifiEcb(true, randomDevice, key))
            wifiConfigAnswer(central, 0xE0, *sealed);
        return;
    }
    // Credentials before a key exchange get no reply at all.
    if (frame[3] != 0xE1 || peer.wifiSession.empty())
        return;
    // A payload that does not decrypt or parse leaves json empty, so it is still answered, with
    // 0x01.
    auto text = wifiEcb(false, payload, peer.wifiSession);
    std::optional<Value> json;
    if (text)
        if (auto parsed = Value::fromJSON(std::string(text->begin(), text->end())))
            json = *parsed;
    // The password has to be a string but may be empty, unlike the ssid and the token.
    bool ok = json && json->isDictionary() && !(*json)["ssid"].stringValue().empty()
        && (*json)["passwd"].isString() && !(*json)["token"].stringValue().empty();
    if (ok) {
        m_credentials = json->toJSON();
        std::printf("blenode wifi %s %s\n", m_record.uuid.c_str(), m_credentials.c_str());
        std::fflush(stdout);
    }
    if (auto sealed = wifiEcb(true, Bytes { std::uint8_t(ok ? 0x00 : 0x01) }, peer.wifiSession))
        wifiConfigAnswer(central, 0xE1, *sealed);
}

}
