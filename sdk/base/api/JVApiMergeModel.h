#pragma once
// JVApiMergeModel: one result of a batch call as JVApiMergeService hands it
// back: whether the call succeeded, its API name, its error, its result and
// its time. A plain value: copied, compared, hashed and archived by its
// fields.
//
//   for (const auto& model : models)
//       if (!model.success()) report(*model.error());
//
// Thread-safety: a plain value.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVApiMergeModel {
public:
    // Reads one element of a batch reply: "success", "a", "result", "t",
    // and "errorCode" / "errorMsg" through the SDK's error table.
    static JVApiMergeModel modelWithDictionary(const Value& element);

    bool success() const { return m_success; }
    void setSuccess(bool value) { m_success = value; }
    const std::string& apiName() const { return m_apiName; }
    void setApiName(std::string value) { m_apiName = std::move(value); }
    // Present when success() is false.
    const std::optional<NSError>& error() const { return m_error; }
    void setError(std::optional<NSError> value) { m_error = std::move(value); }
    const Value& result() const { return m_result; }
    void setResult(Value value) { m_result = std::move(value); }
    double time() const { return m_time; }
    void setTime(double value) { m_time = value; }

    Value archive() const;
    static JVApiMergeModel unarchive(const Value& archived);
    std::size_t hash() const;
    bool operator==(const JVApiMergeModel&) const = default;

private:
    bool m_success { false };
    std::string m_apiName;
    std::optional<NSError> m_error;
    Value m_result;
    double m_time { 0 };
};
