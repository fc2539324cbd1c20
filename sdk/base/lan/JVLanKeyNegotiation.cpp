/*
 * Runs the app's side of the key agreement, with its state filed per gateway id. begin stores a
 * fresh nonce that finish needs, so finish without an earlier begin fails. armTimeout is a
 * separate call for the caller to make, and a successful finish cancels it. m_lock guards the
 * timer map alone, and timers are invalidated after it is released.
 */
#include "sdk/base/lan/JVLanKeyNegotiation.h"

#include <utility>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr std::size_t kNonceLength = 16;
constexpr std::size_t kProofLength = 32;

} // namespace

JVLanKeyNegotiation::~JVLanKeyNegotiation()
{
    forgetAll();
}

std::optional<Bytes> JVLanKeyNegotiation::begin(const std::string& gwId, const std::string& localKey)
{
    Bytes nonce = JVCoreCrypto::randomBytes(kNonceLength);
    // The old key goes first, so sessionKey returns nothing during the new negotiation and a
    // time-out cannot mistake a stale key for success.
    m_sessionKeys.removeObjectForKey(gwId);
    m_nonces.setObject_forKey(nonce, gwId);
    return jvsdk_aes128EncryptWithKeyData(nonce, bytesFromString(localKey));
}

std::optional<Bytes> JVLanKeyNegotiation::finish(const std::string& gwId, const Bytes& answer,
    const std::string& localKey)
{
    Bytes key = bytesFromString(localKey);
    auto nonceA = m_nonces.objectForKey(gwId);
    auto opened = jvsdk_aes128DecryptWithKeyData(answer, key);
    std::optional<Bytes> expected = nonceA ? jvsdk_hmacSHA256DataWithKey(*nonceA, localKey) : std::nullopt;
    // The order matters: expected has a value only if nonce A exists, which makes the dereference
    // below valid, and the size test comes before bytes 16 to 47 are copied. An answer needs at
    // least 16 + 32 = 48 clear bytes; bytes after those are ignored.
    bool valid = opened && expected && opened->size() >= kNonceLength + kProofLength
        && nonceA->size() == kNonceLength
        && JVCoreCrypto::constantTimeEquals(
            Bytes(opened->begin() + kNonceLength, opened->begin() + kNonceLength + kProofLength), *expected);
    if (!valid)
        return std::nullopt;
    Bytes nonceB(opened->begin(), opened->begin() + kNonceLength);
    auto proofB = jvsdk_hmacSHA256DataWithKey(nonceB, localKey);
    auto reply = proofB ? jvsdk_aes128EncryptWithKeyData(*proofB, key) : std::nullopt;
    Bytes mixed(kNonceLength);
    // Byte by byte, 0x0F and 0xF0 mix to 0xFF. Both nonces are known to hold 16 bytes here.
    for (std::size_t i = 0; i < kNonceLength; ++i)
        mixed[i] = std::uint8_t((*nonceA)[i] ^ nonceB[i]);
    auto sessionKey = jvsdk_aes128EncryptWithKeyData(mixed, key);
    // Nothing is stored until both the reply and the key exist, so a failure leaves no key and the
    // time-out still running.
    if (!reply || !sessionKey || sessionKey->size() < kNonceLength)
        return std::nullopt;
    m_sessionKeys.setObject_forKey(Bytes(sessionKey->begin(), sessionKey->begin() + kNonceLength), gwId);
    cancelTimeout(gwId);
    return reply;
}

std::optional<Bytes> JVLanKeyNegotiation::sessionKey(const std::string& gwId) const
{
    return m_sessionKeys.objectForKey(gwId);
}

void JVLanKeyNegotiation::armTimeout(const std::string& gwId, TimeInterval timeout, std::function<void()> onTimeout)
{
    // Needs an object owned by a shared_ptr, as create() gives. A strong capture would let the
    // timer held in m_timeouts keep its own owner alive.
    std::weak_ptr<JVLanKeyNegotiation> weak = weak_from_this();
    auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(),
        [weak, gwId, onTimeout = std::move(onTimeout)] {
            auto self = weak.lock();
            if (self && !self->sessionKey(gwId) && onTimeout)
                onTimeout();
        });
    std::shared_ptr<NSTimer> previous;
    {
        std::lock_guard lock(m_lock);
        // A gateway without a timer gets a null entry from the index operator, so previous may be
        // null.
        previous = std::exchange(m_timeouts[gwId], timer);
    }
    if (previous)
        previous->invalidate();
}

void JVLanKeyNegotiation::cancelTimeout(const std::string& gwId)
{
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard lock(m_lock);
        auto it = m_timeouts.find(gwId);
        if (it == m_timeouts.end())
            return;
        timer = std::move(it->second);
        m_timeouts.erase(it);
    }
    if (timer)
        timer->invalidate();
}

void JVLanKeyNegotiation::forget(const std::string& gwId)
{
    m_sessionKeys.removeObjectForKey(gwId);
    cancelTimeout(gwId);
}

void JVLanKeyNegotiation::forgetAll()
{
    m_sessionKeys.removeAllObjects();
    std::map<std::string, std::shared_ptr<NSTimer>> timeouts;
    {
        std::lock_guard lock(m_lock);
        timeouts.swap(m_timeouts);
    }
    for (auto& [gw, timer] : timeouts)
        timer->invalidate();
}
