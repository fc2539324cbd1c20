/*
 * Turns a fetch or a prepared read or delete call into one cloud request, and its answer into the
 * caller's blocks. A fetch hands back parsed messages, the other calls only the fact that they
 * succeeded. Either block may be left empty.
 */
#include "features/messages/list/JVMessageListRequests.h"

#include <memory>

void JVMessageListRequests::getMessageDetailListWithType(std::int64_t msgType,
    const std::optional<std::string>& msgSrcId, std::int64_t limit, std::int64_t offset, ListSuccess success,
    Failure failure)
{
    Value params = Value::dict({ { "msgType", msgType }, { "limit", limit }, { "offset", offset }, { "keepOrig", true } });
    if (msgSrcId && !msgSrcId->empty() && *msgSrcId != "null")
        params.set("msgSrcId", *msgSrcId);
    // A call whose request object is gone still ends in its blocks.
    std::make_shared<JarvoSmartRequest>()->requestWithApiName("jarvo.m.msg.list", params, "5.1",
        [success](const Value& result) {
            // An answer whose "datas" is no array is parsed from an empty Value and still ends in
            // the success block, not in the failure one.
            if (success)
                success(JarvoSmartMessageListModel::listFromJSON(result["datas"].isArray() ? result["datas"] : Value()));
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVMessageListRequests::send(const JVMessageListState::Call& call, Done success, Failure failure)
{
    std::make_shared<JarvoSmartRequest>()->requestWithApiName(call.api, call.params, "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
