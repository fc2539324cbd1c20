#pragma once
// The data-point schema of a product: one record per data point, and the
// standard-schema mapping between a category's standard codes and the
// product's own data points. Plain values, decoded from the cloud's JSON;
// the filter and the standardisation read them.
//
//   auto schema = JarvoSmartSchemaModel::arrayFromJSONText(device["schema"].stringValue());
//
// Thread-safety: plain values; copy freely.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartSchemaPropertyModel {
    // "bool", "value", "enum", "bitmap" or "string".
    std::string type;
    std::string unit;
    double min { 0 };
    double max { 0 };
    double step { 0 };
    std::int64_t scale { 0 };
    std::int64_t maxlen { 0 };
    std::vector<std::string> label;
    // The allowed texts of an "enum" point; `rangeIsArray` says whether the
    // cloud sent an array at all.
    std::vector<std::string> range;
    bool rangeIsArray { false };
    // Working value of the scene value dialogs; the cloud does not send it.
    std::int64_t selectedValue { 0 };

    static JarvoSmartSchemaPropertyModel fromValue(const Value& json);
};

struct JarvoSmartSchemaModel {
    std::string dpId;
    std::string code;
    std::string name;
    // "rw", "ro" or "wo".
    std::string mode;
    // "obj" or "raw".
    std::string type;
    std::string iconname;
    JarvoSmartSchemaPropertyModel property;

    static JarvoSmartSchemaModel fromValue(const Value& json);
    // Empty when the text is not a JSON array.
    static std::vector<JarvoSmartSchemaModel> arrayFromJSONText(std::string_view text);
    static std::vector<JarvoSmartSchemaModel> arrayFromValue(const Value& array);

    // The schemas of one list of devices, each text decoded once: a home's
    // devices share a few products, and decoding is most of a device's cost.
    // One decoding's own; not for sharing between threads.
    class Memo {
    public:
        const std::vector<JarvoSmartSchemaModel>& arrayFromJSONText(std::string_view text);

    private:
        std::map<std::string, std::vector<JarvoSmartSchemaModel>, std::less<>> m_decoded;
    };
};

struct JarvoSmartFunctionSchemaModel {
    std::string standardCode;
    std::string standardType;
    std::string strategyCode;
    std::string strategyValue;
};

struct JarvoSmartStatusSchemaModel {
    std::string dpCode;
    std::string standardType;
    std::string strategyCode;
    std::string strategyValue;
};

struct JarvoSmartStandSchemaModel {
    // A product is compatible when it maps anything; the cloud's own
    // "isProductCompatibled" is kept as written and never read.
    bool isProductCompatibled() const { return !statusSchemaList.empty() || !functionSchemaList.empty(); }
    bool writtenCompatibleFlag { false };
    std::vector<JarvoSmartFunctionSchemaModel> functionSchemaList;
    std::vector<JarvoSmartStatusSchemaModel> statusSchemaList;

    static JarvoSmartStandSchemaModel fromValue(const Value& json);
};
