/*
 * Keeps the pairing failure reports an account sends: one store document per account, whose
 * "reports" array grows by one with each accepted call. The handler checks the whole report before
 * it reads the stored list, so a refused call leaves the document as it was. The reader takes the
 * same document back by uid.
 */
#include "tools/cloud/CloudPairingFeedbackCalls.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>

#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kReportsKind = "pairingFeedback";

CloudReply addFeedback(CloudCallContext& call)
{
    // The body may carry the report as JSON text, as the app sends it.
    Value input = call.params["jsonInput"];
    // Text that does not parse becomes a nil value, which the dictionary check then refuses: bad
    // JSON and a wrong type get the same PARAM_ERROR.
    if (input.isString())
        input = Value::fromJSON(input.stringValue()).value_or(Value());
    if (!input.isDictionary())
        return CloudReply::error("PARAM_ERROR", "jsonInput is the report");
    std::string content = input["content"].stringValue();
    // The limit counts characters, not bytes: 500 two-byte letters take 1000 bytes and still pass.
    if (content.empty() || utf8CharacterCount(content) > CloudPairingFeedbackCalls::kContentLimit)
        return CloudReply::error("PARAM_ERROR", "content has 1 to 500 characters");
    const Value& codes = input["questionCodes"];
    if (!codes.isArray() || codes.count() == 0 || codes.count() > 4)
        return CloudReply::error("PARAM_ERROR", "questionCodes lists 1 to 4 codes");
    for (const auto& code : codes.arrayValue())
        if (!code.isNumber() || code.intValue() < 0 || code.intValue() > 4)
            return CloudReply::error("PARAM_ERROR", "a question code is 0 to 4");
    const std::string& uid = call.session->uid;
    auto stored = call.cloud.store().document(kReportsKind, uid);
    // The first report of an account starts an empty list.
    Value list = stored && (*stored)["reports"].isArray() ? (*stored)["reports"] : Value::array({});
    // Only these five fields are kept; whatever else the report holds is dropped.
    list.append(Value::dict({ { "content", content }, { "questionCodes", codes }, { "netwrokMode", input["netwrokMode"].intValue() },
        { "hdType", input["hdType"].intValue() }, { "occurTime", input["occurTime"].stringValue() } }));
    if (auto saved = call.cloud.store().putDocument(kReportsKind, uid, Value::dict({ { "reports", list } })); !saved)
        return CloudReply::error("JARVO_COMMON_ERROR", saved.error().message());
    return CloudReply::ok(true);
}

} // namespace

void CloudPairingFeedbackCalls::registerInto(LocalCloud& cloud)
{
    cloud.registerApi(kFeedbackApi, CloudApiEntry { { "1.0" }, true, addFeedback });
}

std::vector<Value> CloudPairingFeedbackCalls::reports(LocalCloud& cloud, const std::string& uid)
{
    auto stored = cloud.store().document(kReportsKind, uid);
    return stored ? (*stored)["reports"].arrayValue() : std::vector<Value> {};
}
