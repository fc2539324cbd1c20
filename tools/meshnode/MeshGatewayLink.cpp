/*
 * Seals and opens encrypted JSON envelopes and carries them over MQTT for one mesh. Incoming
 * payloads go from onMessage through openEnvelope into a locked queue, and a byte in a pipe tells
 * the polling thread to call take(). Outgoing bodies go from publish() through sealEnvelope to the
 * broker. Both directions derive their keys from the local key and bind the mesh id into the
 * authentication tag, so an envelope opens only under the same key and channel. The MQTT callbacks
 * get the link as their user pointer.
 */
#include "tools/meshnode/MeshGatewayLink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include <mosquitto.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace meshnode {

namespace {

constexpr const char* kSalt = "jv/mq/v1";
constexpr const char* kLabel = "jv/mq/env/v1";

// Two independent halves of one derivation: enc feeds AES-256-CBC, mac feeds HMAC-SHA256.
struct Keys {
    std::uint8_t enc[32];
    std::uint8_t mac[32];
};

// HKDF-SHA256 stretches the local key to 64 bytes: bytes 0-31 become enc, 32-63 mac. The salt, the
// label and this split must match the peer's, or no tag will verify.
std::optional<Keys> derive(const std::string& ikm)
{
    std::uint8_t okm[64];
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    bool ok = ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_CTX_set_hkdf_md(ctx, EVP_sha256()) > 0
        && EVP_PKEY_CTX_set1_hkdf_salt(ctx, reinterpret_cast<const unsigned char*>(kSalt), int(std::strlen(kSalt))) > 0
        && EVP_PKEY_CTX_set1_hkdf_key(ctx, reinterpret_cast<const unsigned char*>(ikm.data()), int(ikm.size())) > 0
        && EVP_PKEY_CTX_add1_hkdf_info(ctx, reinterpret_cast<const unsigned char*>(kLabel), int(std::strlen(kLabel))) > 0;
    std::size_t length = sizeof okm;
    ok = ok && EVP_PKEY_derive(ctx, okm, &length) > 0 && length == sizeof okm;
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    Keys keys;
    std::memcpy(keys.enc, okm, 32);
    std::memcpy(keys.mac, okm + 32, 32);
    OPENSSL_cleanse(okm, sizeof okm);
    return keys;
}

// The 8 clear bytes that start each envelope. Only byte 5, the direction, varies; openEnvelope
// checks the fixed ones by position.
Bytes header(std::uint8_t direction)
{
    return { 'J', 'M', 1, 1, 1, direction, 0, 0 };
}

// Header, then the channel's length in two big-endian bytes, then the channel. For channel "ab"
// that is 8 + 2 + 2 = 12 bytes. The channel is not sent, so both sides must supply the same one.
Bytes aadOf(const Bytes& head, const std::string& channel)
{
    Bytes aad = head;
    aad.push_back(std::uint8_t(channel.size() >> 8));
    aad.push_back(std::uint8_t(channel.size()));
    aad.insert(aad.end(), channel.begin(), channel.end());
    return aad;
}

// The four-byte length in front fixes where the associated data ends and the IV begins, so bytes
// cannot move between the two under the same tag.
Bytes tag(const Keys& keys, const Bytes& aad, const std::uint8_t* ivAndCipher, std::size_t n)
{
    Bytes input { std::uint8_t(aad.size() >> 24), std::uint8_t(aad.size() >> 16), std::uint8_t(aad.size() >> 8),
        std::uint8_t(aad.size()) };
    input.insert(input.end(), aad.begin(), aad.end());
    input.insert(input.end(), ivAndCipher, ivAndCipher + n);
    Bytes out(32);
    unsigned length = 32;
    HMAC(EVP_sha256(), keys.mac, 32, input.data(), input.size(), out.data(), &length);
    return out;
}

std::optional<Bytes> cbc(bool encrypt, const Keys& keys, const std::uint8_t* iv, const std::uint8_t* in, std::size_t n)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes when encrypting, so 34 bytes become 48; the spare block covers
    // the worst case. When decrypting, bad padding makes the final call fail.
    Bytes out(n + 16);
    int a = 0, b = 0;
    bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, keys.enc, iv, encrypt ? 1 : 0) > 0
        && EVP_CipherUpdate(ctx, out.data(), &a, in, int(n)) > 0 && EVP_CipherFinal_ex(ctx, out.data() + a, &b) > 0;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(std::size_t(a + b));
    return out;
}

} // namespace

// Wire layout: 8 header bytes, 16 of IV, the ciphertext, 32 of tag. With 20 bytes of meta and 10
// of body the plaintext is 4 + 20 + 10 = 34, the ciphertext 48 and the wire 104. An empty result
// means failure.
Bytes sealEnvelope(const GatewayEnvelope& envelope, const std::string& channel, const std::string& localKey)
{
    auto keys = derive(localKey);
    if (!keys || localKey.empty())
        return {};
    std::string meta = envelope.meta.toJSON(), body = envelope.body.toJSON();
    Bytes plain { std::uint8_t(meta.size() >> 24), std::uint8_t(meta.size() >> 16), std::uint8_t(meta.size() >> 8),
        std::uint8_t(meta.size()) };
    plain.insert(plain.end(), meta.begin(), meta.end());
    plain.insert(plain.end(), body.begin(), body.end());
    Bytes head = header(envelope.direction);
    // A fresh random IV for each envelope keeps equal messages from giving equal ciphertext.
    Bytes sealed(16);
    if (RAND_bytes(sealed.data(), 16) != 1)
        return {};
    auto cipher = cbc(true, *keys, sealed.data(), plain.data(), plain.size());
    if (!cipher)
        return {};
    sealed.insert(sealed.end(), cipher->begin(), cipher->end());
    Bytes t = tag(*keys, aadOf(head, channel), sealed.data(), sealed.size());
    Bytes wire = head;
    wire.insert(wire.end(), sealed.begin(), sealed.end());
    wire.insert(wire.end(), t.begin(), t.end());
    return wire;
}

std::optional<GatewayEnvelope> openEnvelope(const Bytes& wire, const std::string& channel, const std::string& localKey)
{
    // The shortest envelope is 8 + 16 + 16 + 32 = 72 bytes, and the ciphertext must be whole
    // blocks. This also keeps the subtractions below from wrapping. Bytes 5 and 7 are not compared
    // here, but the tag covers them.
    if (wire.size() < 8 + 64 || (wire.size() - 8 - 48) % 16 != 0 || wire[0] != 'J' || wire[1] != 'M' || wire[2] != 1
        || wire[3] != 1 || wire[4] != 1 || wire[6] != 0)
        return std::nullopt;
    auto keys = derive(localKey);
    if (!keys)
        return std::nullopt;
    Bytes head(wire.begin(), wire.begin() + 8);
    const std::uint8_t* sealed = wire.data() + 8;
    std::size_t n = wire.size() - 8;
    // The tag is checked before anything is decrypted, so altered data never reaches the padding
    // check or the JSON parser.
    Bytes expected = tag(*keys, aadOf(head, channel), sealed, n - 32);
    if (CRYPTO_memcmp(expected.data(), sealed + n - 32, 32) != 0)
        return std::nullopt;
    auto plain = cbc(false, *keys, sealed, sealed + 16, n - 48);
    if (!plain || plain->size() < 4)
        return std::nullopt;
    std::size_t metaLength = std::size_t((*plain)[0]) << 24 | std::size_t((*plain)[1]) << 16
        | std::size_t((*plain)[2]) << 8 | (*plain)[3];
    // At least 4 bytes are known to be there, so subtracting cannot wrap. A length equal to the
    // rest leaves an empty body text.
    if (metaLength > plain->size() - 4)
        return std::nullopt;
    auto meta = Value::fromJSON(std::string(plain->begin() + 4, plain->begin() + 4 + long(metaLength)));
    auto body = Value::fromJSON(std::string(plain->begin() + 4 + long(metaLength), plain->end()));
    if (!meta || !meta->isDictionary() || !body)
        return std::nullopt;
    return GatewayEnvelope { wire[5], *meta, *body };
}

MeshGatewayLink::MeshGatewayLink(Options options)
    : m_options(std::move(options))
{
    // Non-blocking ends lets take() drain until empty and keep the MQTT callback from stalling on
    // a full pipe.
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
}

MeshGatewayLink::~MeshGatewayLink()
{
    // The loop works on m_mosq, so it goes before the client is destroyed; the pipe closes last
    // because onMessage writes to it.
    if (m_loop)
        m_loop->stop();
    m_loop.reset();
    if (m_mosq)
        mosquitto_destroy(m_mosq);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

// True means the loop was started, not that the broker answered; isReady() tells that. Without a
// pipe, mesh id or key no client is made.
bool MeshGatewayLink::start()
{
    static bool initialised = (mosquitto_lib_init(), true);
    (void)initialised;
    if (m_mosq || m_wake[0] < 0 || m_options.meshId.empty() || m_options.localKey.empty())
        return m_mosq != nullptr;
    std::string client = "meshgw_" + m_options.meshId;
    m_mosq = mosquitto_new(client.c_str(), true, this);
    if (!m_mosq)
        return false;
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // An acknowledgement and the next publish must not wait for a delayed ACK.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    if (!m_options.user.empty())
        mosquitto_username_pw_set(m_mosq, m_options.user.c_str(), m_options.password.c_str());
    if (!m_options.caFile.empty()
        && mosquitto_tls_set(m_mosq, m_options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
        return false;
    mosquitto_connect_callback_set(m_mosq, onConnect);
    mosquitto_subscribe_callback_set(m_mosq, onSubscribe);
    mosquitto_message_callback_set(m_mosq, onMessage);
    // The gateway comes back by itself after its broker went away.
    m_loop = std::make_unique<MqttPeerLoop>(m_mosq,
        MqttPeerLoop::Options { .host = m_options.host, .port = m_options.port, .keepAlive = 30 });
    // m_loop must be assigned before the loop runs, since onConnect uses it.
    m_loop->start();
    return true;
}

// The client uses clean sessions, so the broker forgets the subscription on disconnect and it is
// requested again on each successful connect.
void MeshGatewayLink::onConnect(mosquitto* mosq, void* self, int rc)
{
    auto* link = static_cast<MeshGatewayLink*>(self);
    if (rc != 0)
        return;
    link->m_loop->noteConnected();
    std::string topic = "smart/mb/out/" + link->m_options.meshId;
    mosquitto_subscribe(mosq, nullptr, topic.c_str(), 1);
}

void MeshGatewayLink::onSubscribe(mosquitto*, void* self, int, int count, const int* granted)
{
    // Granted values 0 to 2 are QoS levels; a refusal comes as 128.
    if (count > 0 && granted[0] <= 2) {
        static_cast<MeshGatewayLink*>(self)->m_ready = true;
        ++static_cast<MeshGatewayLink*>(self)->m_subscribed;
    }
}

void MeshGatewayLink::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* link = static_cast<MeshGatewayLink*>(self);
    const auto* bytes = static_cast<const std::uint8_t*>(message->payload);
    Bytes wire(bytes, bytes + std::max(0, message->payloadlen));
    // Only the app's commands, sealed for this mesh under its key.
    auto envelope = openEnvelope(wire, link->m_options.meshId, link->m_options.localKey);
    if (!envelope || envelope->direction != 1 || !envelope->meta["protocol"].isInteger())
        return;
    // Past its "expire" the sender has said the command failed; a sender
    // whose clock is more than an hour from ours is taken as it comes.
    const Value& expire = envelope->meta["expire"];
    const Value& sent = envelope->meta["t"];
    std::int64_t now = std::time(nullptr);
    // With now = 1000, t = 990 and expire = 1000 the command is dropped. With t = 5000 the clocks
    // differ by 4000 seconds and it is kept.
    if (expire.isInteger() && sent.isInteger() && std::llabs(now - sent.intValue()) <= 3600 && now >= expire.intValue())
        return;
    {
        std::lock_guard guard(link->m_lock);
        link->m_commands.push_back({ envelope->meta["protocol"].intValue(), envelope->body });
    }
    // Written after the command is queued, so a woken reader finds it. If the pipe is full the
    // write fails harmlessly: it is already readable.
    std::uint8_t one = 1;
    (void)!::write(link->m_wake[1], &one, 1);
}

std::vector<MeshGatewayLink::Command> MeshGatewayLink::take()
{
    std::uint8_t drain[64];
    // Drain first, then take the queue. The other way round, a command arriving in between would
    // lose its wake byte and sit unnoticed until the next one.
    while (::read(m_wake[0], drain, sizeof drain) > 0) {
    }
    std::lock_guard guard(m_lock);
    return std::exchange(m_commands, {});
}

bool MeshGatewayLink::publish(std::int64_t protocol, const Value& body)
{
    if (!m_mosq)
        return false;
    GatewayEnvelope envelope;
    envelope.direction = 2;
    // "s" counts up from 1 for each call, also when sealing or sending then fails.
    envelope.meta = Value::dict({ { "devId", m_options.meshId }, { "protocol", protocol }, { "pv", "2.2" },
        { "t", std::int64_t(std::time(nullptr)) }, { "s", ++m_sent } });
    envelope.body = body;
    Bytes wire = sealEnvelope(envelope, m_options.meshId, m_options.localKey);
    std::string topic = "smart/mb/in/" + m_options.meshId;
    // QoS 1, not retained. True means the library accepted the message, not that the broker has
    // acknowledged it.
    return !wire.empty()
        && mosquitto_publish(m_mosq, nullptr, topic.c_str(), int(wire.size()), wire.data(), 1, false) == MOSQ_ERR_SUCCESS;
}

}
