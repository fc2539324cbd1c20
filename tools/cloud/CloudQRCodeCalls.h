#pragma once
// CloudQRCodeCalls: what the local cloud says a scanned code is
// (docs/protocols.md, section "QR scanner"):
//
//   "jarvo.m.qrcode.parse" 3.0 (session) {"code": text}
//       -> {"actionName", "actionData"} for a code this cloud issued
//          (issueCode) or the label code of a cellular device the factory
//          made ("device_net_conn_bind_nb", {"id": code});
//       QR_PROTOCOL_NOT_RECOGNIZED for any other text, PARAM_ERROR without
//       a code.
//
//   auto code = CloudQRCodeCalls::issueCode(cloud, "device_net_conn_multi_ver", Value::dict({{"uuid", "u1"}}));
//   // *code is "https://<api host>/qr/<32 hex>", ready for qrencode
//
// Thread-safety: handlers run on server threads; the store locks.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudQRCodeCalls {
public:
    static constexpr const char* kApiName = "jarvo.m.qrcode.parse";
    static constexpr std::size_t kMaxCodeLength = 2048;

    static void registerInto(LocalCloud& cloud);
    // A new code for the action; its text is an https address on the cloud.
    static Result<std::string> issueCode(LocalCloud& cloud, const std::string& actionName, const Value& actionData);
    // A code of a text chosen by the caller (the demo prints its own).
    static Status putCode(LocalCloud& cloud, const std::string& code, const std::string& actionName, const Value& actionData);
    // The demo's printed code: the pairing lamp of the add-device pages.
    static constexpr const char* kDemoCode = "KALVOR-DEMO-PAIR-0001";
};
