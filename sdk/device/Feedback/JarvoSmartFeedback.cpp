#include "sdk/device/Feedback/JarvoSmartFeedback.h"

std::shared_ptr<JVFeedbackService> JarvoSmartFeedback::feedbackService()
{
    if (!m_feedbackService)
        m_feedbackService = std::make_shared<JVFeedbackService>();
    return m_feedbackService;
}

void JarvoSmartFeedback::getFeedbackTypeList(
    std::function<void(const std::vector<JarvoSmartFeedbackTypeListModel>&)> success, Failure failure)
{
    feedbackService()->getFeedbackTypeList(std::move(success), std::move(failure));
}

void JarvoSmartFeedback::getFeedbackTalkList(
    std::function<void(const std::vector<JarvoSmartFeedbackTalkListModel>&)> success, Failure failure)
{
    feedbackService()->getFeedbackTalkList(std::move(success), std::move(failure));
}

void JarvoSmartFeedback::getFeedbackList(const Text& hdId, std::uint32_t hdType,
    std::function<void(const std::vector<JarvoSmartFeedbackModel>&)> success, Failure failure)
{
    feedbackService()->getFeedbackList(hdId, hdType, std::move(success), std::move(failure));
}

void JarvoSmartFeedback::addFeedback(const Text& content, const Text& hdId, std::uint32_t hdType, const Text& contact,
    Done success, Failure failure)
{
    feedbackService()->addFeedback(content, hdId, hdType, contact, std::move(success), std::move(failure));
}

void JarvoSmartFeedback::cancelRequest()
{
    m_feedbackService.reset();
}
