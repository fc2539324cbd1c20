#pragma once
// JVMessageListRequests: the message centre's own calls besides the device
// kit's message facade: the alarms of one source ("jarvo.m.msg.list" 5.1,
// "keepOrig" YES) and the read marks ("jarvo.m.msg.read.batch",
// "jarvo.m.msg.read.all" 1.0); docs/protocols.md, sections 16.2 and 25.
//
//   JVMessageListRequests::getMessageDetailListWithType(1, "bf01", 15, 0, onMessages, onError);
//
// Every call ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: call from the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/list/JVMessageListState.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVMessageListRequests {
public:
    using ListSuccess = std::function<void(std::vector<JarvoSmartMessageListModel>)>;
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;

    // `msgSrcId` nullopt or "null": every source.
    static void getMessageDetailListWithType(std::int64_t msgType, const std::optional<std::string>& msgSrcId,
        std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure);
    // Sends a read or delete call the list state made.
    static void send(const JVMessageListState::Call& call, Done success, Failure failure);
};
