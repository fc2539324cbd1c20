#pragma once
// JarvoSmartFeedback: the device kit's facade of user feedback. Each call
// goes to its request object (JVFeedbackService), made on first use;
// nothing is cached. cancelRequest() only lets the service go: calls
// already sent still end in their blocks.
//
//   auto feedback = std::make_shared<JarvoSmartFeedback>();
//   feedback->getFeedbackList("dev1", 2, onMessages, onError);
//
// Thread-safety: main thread only; blocks run on the main queue.

#include <memory>

#include "sdk/device/Feedback/JVFeedbackService.h"

class JarvoSmartFeedback {
public:
    using Done = JVFeedbackService::Done;
    using Failure = JVFeedbackService::Failure;
    using Text = JVFeedbackService::Text;

    std::shared_ptr<JVFeedbackService> feedbackService();

    void getFeedbackTypeList(std::function<void(const std::vector<JarvoSmartFeedbackTypeListModel>&)> success,
        Failure failure);
    void getFeedbackTalkList(std::function<void(const std::vector<JarvoSmartFeedbackTalkListModel>&)> success,
        Failure failure);
    void getFeedbackList(const Text& hdId, std::uint32_t hdType,
        std::function<void(const std::vector<JarvoSmartFeedbackModel>&)> success, Failure failure);
    void addFeedback(const Text& content, const Text& hdId, std::uint32_t hdType, const Text& contact, Done success,
        Failure failure);
    void cancelRequest();

private:
    std::shared_ptr<JVFeedbackService> m_feedbackService;
};
