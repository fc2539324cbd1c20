#pragma once
// JVQRCodeService: asks the cloud what a scanned code is
// ("jarvo.m.qrcode.parse" 3.0, {"code": text}). The answer names an
// action and its data (JVQRCodeModel); a code the cloud does not know
// fails with 1511 (QR_PROTOCOL_NOT_RECOGNIZED).
//
// Thread-safety: main thread; exactly one block runs, on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

struct JVQRCodeModel {
    std::string actionName;
    Value actionData;
    // Nothing but a dictionary with a text "actionName" makes a model.
    static std::optional<JVQRCodeModel> fromJSON(const Value& json);
};

class JVQRCodeService : public std::enable_shared_from_this<JVQRCodeService> {
public:
    static constexpr const char* kApiName = "jarvo.m.qrcode.parse";
    static constexpr const char* kApiVersion = "3.0";

    // An empty text fails at once (1501) without a call.
    void parseQRCode(const std::string& text, std::function<void(const JVQRCodeModel&)> success,
        std::function<void(const NSError&)> failure);

private:
    std::shared_ptr<JarvoSmartRequest> m_request;
};
