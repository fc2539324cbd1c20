#pragma once
// The answers a bridge plugin gives a page, in the two forms the plugin
// families use.
//
// The dictionary envelope (plugins under "plugin.<name>"):
//   JVP_RetVoid()                 {"success": true}
//   JVP_RetData(data)             {"success": true, "data": data or null}
//   JVP_RetError(code, message)   {"success": false, "errorCode": code, "errorMsg": message or ""}
// Codes 1001 to 1999 are common errors (about the call itself), others a
// plugin's own; both forms have the same keys:
//   1201 not supported, 1202 bad parameter, 2001 failed, 2002 no such popup,
//   2003 cancelled by the user, 2011 no such history entry.
//
// The JSON text envelope (the older plugins under plain namespaces):
// JVHybridError::responseStr(), pretty-printed {"success", "errorCode",
// "errorMsg", "data"}.
//
// Thread-safety: plain values.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

enum JVHybridErrorCode : long {
    JVHybridErrorNotSupported = 1201,
    JVHybridErrorBadParameter = 1202,
    JVHybridErrorFailed = 2001,
    JVHybridErrorNoPopup = 2002,
    JVHybridErrorCancelled = 2003,
    JVHybridErrorNoHistoryEntry = 2011,
};

Value JVP_RetVoid();
Value JVP_RetData(const Value& data);
Value JVP_RetError(unsigned long code, const std::optional<std::string>& message);
Value jvp_retCommonError(long code, const std::optional<std::string>& message);
Value jvp_retCustomError(long code, const std::optional<std::string>& message);

class JVHybridError {
public:
    bool success { false };
    long errorCode { 0 };
    Value data { Value::dict() };
    std::string errorMsg;

    std::string responseStr() const;

    static JVHybridError hybridStatusSuccessWithData(const Value& data);
    static JVHybridError hybridStatusFail();
    static JVHybridError hybridStatusServerFail();
    static JVHybridError hybridStatusServerDataFail();
    static JVHybridError hybridErrorWithCode(long code, const std::string& message);
    static JVHybridError hybridErrorMessage(const std::string& message);
    static JVHybridError hybridErrorPluginNotExist(const std::string& name);
    static JVHybridError hybridErrorMethodNotExist(const std::string& name);
    static JVHybridError hybridErrorInvalidParam(const std::string& parameter);
    static JVHybridError hybridErrorUserCanceled();
};
