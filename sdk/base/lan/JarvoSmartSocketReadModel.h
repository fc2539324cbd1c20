#pragma once
// One reply, report or broadcast received on the LAN channel, parsed by
// the SDK core's frame codec. Code -1 with an error text marks a frame the
// codec found broken.
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class JarvoSmartSocketReadModel {
public:
    std::int32_t index() const { return m_index; }
    void setIndex(std::int32_t value) { m_index = value; }
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t value) { m_type = value; }
    std::int32_t code() const { return m_code; }
    void setCode(std::int32_t value) { m_code = value; }
    const Value& body() const { return m_body; }
    void setBody(Value value) { m_body = std::move(value); }
    const std::string& error() const { return m_error; }
    void setError(std::string value) { m_error = std::move(value); }
    const Bytes& data() const { return m_data; }
    void setData(Bytes value) { m_data = std::move(value); }

    // Whole TCP frames from a gateway; the frame key is the session key or
    // the local key (3.4 and later), empty for older versions.
    static std::vector<JarvoSmartSocketReadModel> tcpResponseWithData(const Bytes& data, const std::string& gwId,
        const std::string& lpv, const std::string& localKey, const Bytes& localKeyData);
    static std::vector<JarvoSmartSocketReadModel> udpResponseWithData(const Bytes& data);

    Value attribute() const;
    // Everything but the payload bytes.
    JarvoSmartSocketReadModel copy() const;

private:
    std::int32_t m_index { 0 };
    std::int32_t m_type { 0 };
    std::int32_t m_code { 0 };
    Value m_body;
    std::string m_error;
    Bytes m_data;
};
