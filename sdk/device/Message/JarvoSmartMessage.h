#pragma once
// JarvoSmartMessage: the device kit's facade of the message centre. Each
// call goes to its request object (JVMessageService), made on first use;
// nothing is cached.
//
//   auto messages = std::make_shared<JarvoSmartMessage>();
//   messages->getMessageListWithType(1, 20, 0, onMessages, onError);
//
// cancelRequest() only lets the service go: calls already sent still end
// in their blocks, and the next call makes a new service.
//
// Thread-safety: main thread only; blocks run on the main queue.

#include <memory>

#include "sdk/device/Message/JVMessageService.h"

class JarvoSmartMessage {
public:
    using Done = JVMessageService::Done;
    using Failure = JVMessageService::Failure;
    using ListSuccess = JVMessageService::ListSuccess;
    using Ids = JVMessageService::Ids;

    std::shared_ptr<JVMessageService> messageService();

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
    void cancelRequest();

private:
    std::shared_ptr<JVMessageService> m_messageService;
};
