#include "foundation/config/JVConfigPatch.h"

#include <vector>

void JVConfigPatch::setModule(std::optional<std::string> module)
{
    m_module = std::move(module);
    if (!m_module)
        return;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t colon = m_module->find(':', start);
        parts.push_back(m_module->substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() == 3) {
        group = parts[1];
        name = parts[2];
    }
}

void JVConfigPatch::setData(std::optional<std::string> data)
{
    m_data = std::move(data);
    m_patchData = Value();
    if (!m_data)
        return;
    if (auto parsed = Value::fromJSON(*m_data); parsed && parsed->isDictionary())
        m_patchData = std::move(*parsed);
}

std::optional<JVConfigPatch> JVConfigPatch::fromJSON(const Value& json)
{
    if (!json.isDictionary())
        return std::nullopt;
    JVConfigPatch p;
    p.applyJSONFields(json);
    if (json["module"].isString())
        p.setModule(*json["module"].asString());
    if (json["data"].isString())
        p.setData(*json["data"].asString());
    if (json["isFull"].isNumber() || json["isFull"].isString())
        p.isFull = json["isFull"].boolValue();
    return p;
}
