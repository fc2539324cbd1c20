/*
 * Turns bytes received on the LAN into records by passing them to the SDK core's frame codec and
 * moving the fields of each parsed frame into a record. TCP and UDP input share that conversion
 * and differ in the flag and keys given to the codec. One buffer may hold several frames, so the
 * result is a list in the codec's order.
 */
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"

#include "sdk/base/core/JVCoreLanModel.h"

namespace {

// Takes the frames by value so that body, error and data can be moved out rather than copied.
std::vector<JarvoSmartSocketReadModel> recordsFrom(std::vector<JVCoreLanRecord> parsed)
{
    std::vector<JarvoSmartSocketReadModel> records;
    records.reserve(parsed.size());
    for (auto& frame : parsed) {
        JarvoSmartSocketReadModel record;
        record.setIndex(frame.index);
        record.setType(frame.type);
        record.setCode(frame.code);
        record.setBody(std::move(frame.body));
        record.setError(std::move(frame.error));
        record.setData(std::move(frame.data));
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

std::vector<JarvoSmartSocketReadModel> JarvoSmartSocketReadModel::tcpResponseWithData(const Bytes& data,
    const std::string& gwId, const std::string& lpv, const std::string& localKey, const Bytes& localKeyData)
{
    return recordsFrom(JVCoreLanModel::parse(data, true, gwId, lpv, localKey, localKeyData));
}

std::vector<JarvoSmartSocketReadModel> JarvoSmartSocketReadModel::udpResponseWithData(const Bytes& data)
{
    return recordsFrom(JVCoreLanModel::parse(data, false, {}, {}, {}, {}));
}

Value JarvoSmartSocketReadModel::attribute() const
{
    // The data bytes are left out of the dictionary.
    return Value::dict({ { "index", m_index }, { "type", m_type }, { "code", m_code }, { "body", m_body },
        { "error", m_error } });
}

JarvoSmartSocketReadModel JarvoSmartSocketReadModel::copy() const
{
    JarvoSmartSocketReadModel other;
    other.m_index = m_index;
    other.m_type = m_type;
    other.m_code = m_code;
    other.m_body = m_body;
    other.m_error = m_error;
    return other;
}
