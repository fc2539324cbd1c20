#pragma once
// JVConfigPatch: one configuration's change as the cloud sends it, either
// its whole new data (isFull) or the keys to insert ("i"), change ("c")
// and delete ("d").
//
//   auto p = JVConfigPatch::fromJSON(Value::dict({{"module", "jarvoclient:mosaiq:config"},
//       {"version", 3}, {"isFull", false}, {"data", R"({"c":{"wait":"600"}})"}}));
//
// Thread-safety: a plain value.

#include <optional>
#include <string>

#include "foundation/config/JVConfigMetaData.h"

class JVConfigPatch : public JVConfigMetaData {
public:
    const std::optional<std::string>& module() const { return m_module; }
    // "<scope>:<group>:<name>"; exactly three parts also set group and name.
    void setModule(std::optional<std::string> module);
    const std::optional<std::string>& data() const { return m_data; }
    // Parses the JSON text; only an object becomes patchData.
    void setData(std::optional<std::string> data);
    // The parsed data when it is a JSON object, else nil.
    const Value& patchData() const { return m_patchData; }

    bool isFull { false };

    // A patch object of the reply; nullopt when `json` is not an object.
    static std::optional<JVConfigPatch> fromJSON(const Value& json);

private:
    std::optional<std::string> m_module;
    std::optional<std::string> m_data;
    Value m_patchData;
};
