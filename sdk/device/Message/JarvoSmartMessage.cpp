#include "sdk/device/Message/JarvoSmartMessage.h"

std::shared_ptr<JVMessageService> JarvoSmartMessage::messageService()
{
    if (!m_messageService)
        m_messageService = std::make_shared<JVMessageService>();
    return m_messageService;
}

void JarvoSmartMessage::getMessageList(ListSuccess success, Failure failure)
{
    messageService()->getMessageList(std::move(success), std::move(failure));
}

void JarvoSmartMessage::getMessageList(std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure)
{
    messageService()->getMessageList(limit, offset, std::move(success), std::move(failure));
}

void JarvoSmartMessage::getMessageListWithType(std::int64_t msgType, std::int64_t limit, std::int64_t offset,
    ListSuccess success, Failure failure)
{
    messageService()->getMessageListWithType(msgType, limit, offset, std::move(success), std::move(failure));
}

void JarvoSmartMessage::getMessageDetailListWithType(std::int64_t msgType, const std::optional<std::string>& msgSrcId,
    std::int64_t limit, std::int64_t offset, ListSuccess success, Failure failure)
{
    messageService()->getMessageDetailListWithType(msgType, msgSrcId, limit, offset, std::move(success),
        std::move(failure));
}

void JarvoSmartMessage::getMessageMaxTime(std::function<void(std::int32_t)> success, Failure failure)
{
    messageService()->getMessageMaxTime(std::move(success), std::move(failure));
}

void JarvoSmartMessage::getLatestMessageWithSuccess(std::function<void(const Value&)> success, Failure failure)
{
    messageService()->getLatestMessageWithSuccess(std::move(success), std::move(failure));
}

void JarvoSmartMessage::deleteMessage(const Ids& ids, Done success, Failure failure)
{
    messageService()->deleteMessage(ids, std::move(success), std::move(failure));
}

void JarvoSmartMessage::deleteMessageWithType(std::int64_t msgType, const Ids& ids, const Ids& msgSrcIds,
    Done success, Failure failure)
{
    messageService()->deleteMessageWithType(msgType, ids, msgSrcIds, std::move(success), std::move(failure));
}

void JarvoSmartMessage::cancelRequest()
{
    m_messageService.reset();
}
