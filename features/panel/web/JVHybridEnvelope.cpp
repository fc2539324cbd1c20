/*
 * Builds the success and error answers for both envelope forms. The dictionary functions return a
 * Value directly, while the JVHybridError factories fill an object that responseStr later turns
 * into text.
 */
#include "features/panel/web/JVHybridEnvelope.h"

Value JVP_RetVoid() { return Value::dict({ { "success", true } }); }

Value JVP_RetData(const Value& data)
{
    return Value::dict({ { "success", true }, { "data", data.isNil() ? Value::null() : data } });
}

Value jvp_retCommonError(long code, const std::optional<std::string>& message)
{
    return Value::dict({ { "success", false }, { "errorCode", Value(static_cast<std::int64_t>(code)) },
        { "errorMsg", message.value_or("") } });
}

Value jvp_retCustomError(long code, const std::optional<std::string>& message)
{
    return jvp_retCommonError(code, message);
}

// Both ends of the common range are included: 1202 takes the common path, 2001 the custom one. The
// custom function forwards to the common one, so the dictionaries have the same shape.
Value JVP_RetError(unsigned long code, const std::optional<std::string>& message)
{
    if (code >= 1001 && code <= 1999)
        return jvp_retCommonError(static_cast<long>(code), message);
    return jvp_retCustomError(static_cast<long>(code), message);
}

// Only a dictionary or an array is written as data; a plain string or number comes out as an empty
// dictionary.
std::string JVHybridError::responseStr() const
{
    return Value::dict({ { "success", success }, { "errorCode", Value(static_cast<std::int64_t>(errorCode)) },
                           { "errorMsg", errorMsg }, { "data", data.isDictionary() || data.isArray() ? data : Value::dict() } })
        .toJSON(true);
}

JVHybridError JVHybridError::hybridStatusSuccessWithData(const Value& data)
{
    JVHybridError error;
    error.success = true;
    error.data = data.isNil() ? Value::dict() : data;
    return error;
}

// success keeps its default of false and data its empty dictionary.
JVHybridError JVHybridError::hybridErrorWithCode(long code, const std::string& message)
{
    JVHybridError error;
    error.errorCode = code;
    error.errorMsg = message;
    return error;
}

// Code 0 is also what a success carries, so only the success field tells the two apart.
JVHybridError JVHybridError::hybridStatusFail() { return hybridErrorWithCode(0, "execute failed"); }
// In this family 2001 and 2002 mean something other than JVHybridErrorFailed and
// JVHybridErrorNoPopup in the dictionary envelope.
JVHybridError JVHybridError::hybridStatusServerFail() { return hybridErrorWithCode(2001, "server fetch failed"); }
JVHybridError JVHybridError::hybridStatusServerDataFail() { return hybridErrorWithCode(2002, "wrong data"); }
JVHybridError JVHybridError::hybridErrorMessage(const std::string& message) { return hybridErrorWithCode(2000, message); }

JVHybridError JVHybridError::hybridErrorPluginNotExist(const std::string& name)
{
    return hybridErrorWithCode(3001, name + " plugin not exist");
}

JVHybridError JVHybridError::hybridErrorMethodNotExist(const std::string& name)
{
    return hybridErrorWithCode(3002, name + " method not exist");
}

JVHybridError JVHybridError::hybridErrorInvalidParam(const std::string& parameter)
{
    return hybridErrorWithCode(4001, parameter + " parameter invalid");
}

JVHybridError JVHybridError::hybridErrorUserCanceled() { return hybridErrorWithCode(5000, "user canceled"); }
