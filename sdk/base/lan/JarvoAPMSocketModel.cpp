/*
 * Turns one LAN analytics record into the dictionary to be reported, and duplicates records.
 */
#include "sdk/base/lan/JarvoAPMSocketModel.h"

#include <cstdio>

Value JarvoAPMSocketModel::attributes() const
{
    Value message;
    if (!m_readModels.empty()) {
        message = Value::array();
        for (const auto& record : m_readModels)
            message.append(record.attribute());
    } else if (m_writeModel) {
        // With neither replies nor a request, "msg" stays a default Value.
        message = m_writeModel->attributes();
    }
    char milliseconds[40];
    // Whole milliseconds as text: 1.5 seconds become "1500".
    std::snprintf(milliseconds, sizeof milliseconds, "%.0f", m_time * 1000);
    return Value::dict({ { "devId", m_devId }, { "dps", m_des }, { "msg", message }, { "type", m_type },
        { "time", std::string(milliseconds) }, { "extInfo", m_extInfo } });
}

JarvoAPMSocketModel JarvoAPMSocketModel::copy() const
{
    JarvoAPMSocketModel other;
    other.m_devId = m_devId;
    other.m_des = m_des;
    // The copy shares this request object with the original, while the replies are copied one by
    // one.
    other.m_writeModel = m_writeModel;
    for (const auto& record : m_readModels)
        other.m_readModels.push_back(record.copy());
    other.m_type = m_type;
    other.m_time = m_time;
    other.m_extInfo = m_extInfo;
    return other;
}
