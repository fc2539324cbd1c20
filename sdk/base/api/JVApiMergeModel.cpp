/*
 * Builds a batch result record from a reply element and converts it to and from an archived Value.
 * A reply and an archive name the error differently: a reply has a code string and a message that
 * are turned into an NSError, while an archive keeps the finished NSError's fields. hash() covers
 * the same five fields that equality compares.
 */
#include "sdk/base/api/JVApiMergeModel.h"

#include <functional>

#include "foundation/sdk/NSErrorJVSDK.h"

JVApiMergeModel JVApiMergeModel::modelWithDictionary(const Value& element)
{
    JVApiMergeModel model;
    model.m_success = element["success"].boolValue();
    model.m_apiName = element["a"].stringValue();
    model.m_result = element["result"];
    model.m_time = element["t"].doubleValue();
    // Only a failed element gets an error, so callers can use the presence of error() as the sign
    // of failure.
    if (!model.m_success)
        model.m_error = jvsdk_errorWithCodeString(element["errorCode"].stringValue(), element["errorMsg"].stringValue());
    return model;
}

Value JVApiMergeModel::archive() const
{
    Value out = Value::dict({ { "success", m_success }, { "a", m_apiName }, { "t", m_time } });
    out.set("result", m_result);
    // The "error" key is left out when there is no error; unarchive() relies on that to restore an
    // empty optional. Domain, code, message and string code are what survives the round trip.
    if (m_error)
        out.set("error", Value::dict({ { "domain", m_error->domain() }, { "code", std::int64_t(m_error->code()) },
                             { "message", m_error->message() }, { "stringCode", m_error->stringCode() } }));
    return out;
}

JVApiMergeModel JVApiMergeModel::unarchive(const Value& archived)
{
    JVApiMergeModel model;
    model.m_success = archived["success"].boolValue();
    model.m_apiName = archived["a"].stringValue();
    model.m_result = archived["result"];
    model.m_time = archived["t"].doubleValue();
    if (const Value& e = archived["error"]; e.isDictionary())
        model.m_error = NSError(e["domain"].stringValue(), long(e["code"].intValue()), e["message"].stringValue(),
            e["stringCode"].stringValue());
    return model;
}

std::size_t JVApiMergeModel::hash() const
{
    std::size_t h = std::hash<bool> {}(m_success);
    // Folds each field into the running value, so the order of the mix calls matters. With h = 1
    // the shifted terms add 64 and 0 before the xor.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string> {}(m_apiName));
    mix(std::hash<std::string> {}(m_result.toJSON()));
    mix(std::hash<double> {}(m_time));
    if (m_error)
        mix(std::hash<std::string> {}(m_error->description()));
    return h;
}
