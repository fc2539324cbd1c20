#pragma once
// One request to a gateway on the LAN channel. The caller fills the
// gateway id, type, body and the two blocks; the channel fills the index,
// version, keys and, from local protocol 3.4 on, the ready payload, then
// turns the record into frame bytes with buildRequestData().
//
// attributes() (for analytics) never holds the local key or the payload.
//
// Thread-safety: a plain record; the channel uses it on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class JarvoSmartSocketWriteModel {
public:
    using SuccessBlock = std::function<void(const Value& body)>;
    using FailureBlock = std::function<void()>;

    const std::string& gwId() const { return m_gwId; }
    void setGwId(std::string value) { m_gwId = std::move(value); }
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t value) { m_type = value; }
    std::int32_t index() const { return m_index; }
    void setIndex(std::int32_t value) { m_index = value; }
    const Value& body() const { return m_body; }
    void setBody(Value value) { m_body = std::move(value); }
    const std::string& lpv() const { return m_lpv; }
    void setLpv(std::string value) { m_lpv = std::move(value); }
    bool encrypt() const { return m_encrypt; }
    void setEncrypt(bool value) { m_encrypt = value; }
    const std::string& localKey() const { return m_localKey; }
    void setLocalKey(std::string value) { m_localKey = std::move(value); }
    const Bytes& data() const { return m_data; }
    void setData(Bytes value) { m_data = std::move(value); }
    const Bytes& localKeyData() const { return m_localKeyData; }
    void setLocalKeyData(Bytes value) { m_localKeyData = std::move(value); }
    const SuccessBlock& successBlock() const { return m_successBlock; }
    void setSuccessBlock(SuccessBlock value) { m_successBlock = std::move(value); }
    const FailureBlock& failureBlock() const { return m_failureBlock; }
    void setFailureBlock(FailureBlock value) { m_failureBlock = std::move(value); }

    // The whole frame: keyed framing of `data` for version 3.4 and later
    // with a local key, the older framing of `body` otherwise.
    Bytes buildRequestData() const;
    Value attributes() const;
    // Identity, version, key and body; not the payload, frame key or blocks.
    std::shared_ptr<JarvoSmartSocketWriteModel> copy() const;

    // The version text read as a number (0 when it is none).
    static double versionNumber(const std::string& lpv);

private:
    std::string m_gwId;
    std::int32_t m_type { 0 };
    std::int32_t m_index { 0 };
    Value m_body;
    std::string m_lpv;
    bool m_encrypt { false };
    std::string m_localKey;
    Bytes m_data;
    Bytes m_localKeyData;
    SuccessBlock m_successBlock;
    FailureBlock m_failureBlock;
};
