/*
 * Stores an action under a code's text and answers a scan by looking that text up again. issueCode
 * makes up a text and passes it to putCode, which checks and stores it, while the parse handler
 * reads the same document kind and then falls back to the cellular label codes.
 */
#include "tools/cloud/CloudQRCodeCalls.h"

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kQRCodeKind = "qr-code";
// CloudPairingCalls keeps the label codes of cellular devices under this kind.
constexpr const char* kQRCellularKind = "cellular-code";

} // namespace

Result<std::string> CloudQRCodeCalls::issueCode(LocalCloud& cloud, const std::string& actionName, const Value& actionData)
{
    // Sixteen random bytes become 32 hex digits, so codes are not numbered and need no check
    // against earlier ones.
    std::string code = cloud.url("/qr/" + hexEncode(CloudCrypto::randomBytes(16)));
    JV_TRY_STATUS(putCode(cloud, code, actionName, actionData));
    return code;
}

Status CloudQRCodeCalls::putCode(LocalCloud& cloud, const std::string& code, const std::string& actionName,
    const Value& actionData)
{
    // The parse handler applies the same length limit, so a code accepted here is not turned away
    // there for its size. The size counts bytes, not characters.
    if (code.empty() || code.size() > kMaxCodeLength || actionName.empty())
        return makeError("LocalCloud", 60, "a code of 1 to 2048 characters and an action name are needed");
    return cloud.store().putDocument(kQRCodeKind, code, Value::dict({ { "actionName", actionName }, { "actionData", actionData } }));
}

void CloudQRCodeCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi(kApiName, CloudApiEntry { { "3.0" }, true, [](CloudCallContext& call) {
        const Value& code = call.params["code"];
        if (!code.isString() || code.stringValue().empty() || code.stringValue().size() > kMaxCodeLength)
            return CloudReply::error("PARAM_ERROR", "a code of 1 to 2048 characters is needed");
        const std::string& text = code.stringValue();
        // Issued codes are tried first, so a text stored under both kinds answers with its stored
        // action.
        if (auto issued = call.cloud.store().document(kQRCodeKind, text))
            return CloudReply::ok(*issued);
        if (call.cloud.store().document(kQRCellularKind, text))
            return CloudReply::ok(Value::dict({ { "actionName", "device_net_conn_bind_nb" },
                { "actionData", Value::dict({ { "id", text } }) } }));
        return CloudReply::error("QR_PROTOCOL_NOT_RECOGNIZED", "the code is not one of ours");
    } });
}
