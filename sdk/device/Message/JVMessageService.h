#pragma once
// JVMessageService: the cloud calls of the user's message list (alarms,
// home messages, notices): pages of it by kind and source, its newest time,
// the has-new flags and deletion (docs/protocols.md, section 16.2).
//
//   service->getMessageListWithType(1, 20, 0, onMessages, onError);
//   service->deleteMessageWithType(1, std::nullopt, std::vector<std::string>{"dev1"}, onDone, onError);
//
// Id lists travel joined with ","; a list that is nullopt leaves its key out.
//
// Thread-safety: call on the main thread; blocks run there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Message/JarvoSmartMessageListModel.h"

class JVMessageService : public JarvoSmartRequest {
    JV_CLASS(JVMessageService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;
    using ListSuccess = std::function<void(const std::vector<JarvoSmartMessageListModel>&)>;
    using Ids = std::optional<std::vector<std::string>>;

    void getMessageList(ListSuccess success, Failure failure);
    void getMessageList(std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure);
    void getMessageListWithType(std::int64_t msgType, std::int64_t limit, std::int64_t offset, ListSuccess success,
        Failure failure);
    void getMessageDetailListWithType(std::int64_t msgType, const std::optional<std::string>& msgSrcId,
        std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure);
    void getMessageMaxTime(std::function<void(std::int32_t)> success, Failure failure);
    void getLatestMessageWithSuccess(std::function<void(const Value&)> success, Failure failure);
    void deleteMessage(const Ids& ids, Done success, Failure failure);
    void deleteMessageWithType(std::int64_t msgType, const Ids& ids, const Ids& msgSrcIds, Done success,
        Failure failure);

    // "a,b,c"; nil for nullopt.
    static Value joined(const Ids& ids);
};
