#pragma once
// JVFeedbackService: the cloud calls of user feedback: the subjects, the
// user's threads, one thread's messages and a new message
// (docs/protocols.md, section 16.3). A thread is the pair (hdId, hdType).
//
//   service->addFeedback("The lamp blinks", "dev1", 2, std::nullopt, onDone, onError);
//
// Thread-safety: call on the main thread; blocks run there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Feedback/JarvoSmartFeedbackModels.h"

class JVFeedbackService : public JarvoSmartRequest {
    JV_CLASS(JVFeedbackService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;
    using Text = std::optional<std::string>;

    void getFeedbackTypeList(std::function<void(const std::vector<JarvoSmartFeedbackTypeListModel>&)> success,
        Failure failure);
    void getFeedbackTalkList(std::function<void(const std::vector<JarvoSmartFeedbackTalkListModel>&)> success,
        Failure failure);
    // The thread's latest 100 messages.
    void getFeedbackList(const Text& hdId, std::uint32_t hdType,
        std::function<void(const std::vector<JarvoSmartFeedbackModel>&)> success, Failure failure);
    // An empty or missing contact travels as "".
    void addFeedback(const Text& content, const Text& hdId, std::uint32_t hdType, const Text& contact, Done success,
        Failure failure);
};
