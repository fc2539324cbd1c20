#pragma once
// One decoded incoming MQTT message as the channel's delegates receive it.
// Each delegate gets its own copy.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartResponseMessageModel {
public:
    // The device, group or mesh network the message is from.
    const std::string& devId() const { return m_devId; }
    void setDevId(std::string value) { m_devId = std::move(value); }
    const Value& message() const { return m_message; }
    void setMessage(Value value) { m_message = std::move(value); }
    std::int64_t protocol() const { return m_protocol; }
    void setProtocol(std::int64_t value) { m_protocol = value; }
    const std::string& type() const { return m_type; }
    void setType(std::string value) { m_type = std::move(value); }
    std::int64_t responseS() const { return m_responseS; }
    void setResponseS(std::int64_t value) { m_responseS = value; }
    std::int64_t responseR() const { return m_responseR; }
    void setResponseR(std::int64_t value) { m_responseR = value; }

private:
    std::string m_devId;
    Value m_message;
    std::int64_t m_protocol { 0 };
    std::string m_type;
    std::int64_t m_responseS { 0 };
    std::int64_t m_responseR { 0 };
};
