/*
 * Carries the fields of one outgoing message through plain getters and setters, without checking
 * them. Strings and the body are taken by value and moved in, so a caller can hand over its own
 * copy with std::move. Their getters return references into the model, which must not outlive it
 * and which show the new content after the next set. Numbers start at 0.
 */
#pragma once
// One device envelope on its way out, before the SDK core seals it; see
// JarvoSmartMQTTChannel::publishMessageWithMessageModel().

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartPublishMessageModel {
public:
    const std::string& devId() const { return m_devId; }
    void setDevId(std::string value) { m_devId = std::move(value); }
    // Seconds since 1970 on the server-corrected clock.
    double time() const { return m_time; }
    // Fractions are kept, so 1700000000.5 is half a second past the whole one.
    void setTime(double value) { m_time = value; }
    std::int64_t protocol() const { return m_protocol; }
    void setProtocol(std::int64_t value) { m_protocol = value; }
    double pv() const { return m_pv; }
    void setPv(double value) { m_pv = value; }
    const Value& body() const { return m_body; }
    void setBody(Value value) { m_body = std::move(value); }
    const std::string& localKey() const { return m_localKey; }
    void setLocalKey(std::string value) { m_localKey = std::move(value); }
    std::int64_t publishS() const { return m_publishS; }
    void setPublishS(std::int64_t value) { m_publishS = value; }
    std::int64_t publishR() const { return m_publishR; }
    void setPublishR(std::int64_t value) { m_publishR = value; }

private:
    std::string m_devId;
    double m_time { 0 };
    std::int64_t m_protocol { 0 };
    double m_pv { 0 };
    // Nil until setBody() is called.
    Value m_body;
    std::string m_localKey;
    std::int64_t m_publishS { 0 };
    std::int64_t m_publishR { 0 };
};
