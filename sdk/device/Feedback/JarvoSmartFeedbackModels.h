#pragma once
// The records of user feedback: the subjects a user may write about
// (JarvoSmartFeedbackTypeListModel of JarvoSmartFeedbackItemModel), the
// user's threads (JarvoSmartFeedbackTalkListModel) and the messages of one
// thread (JarvoSmartFeedbackModel; type 1 is a reply of the service team).
//
//   auto threads = JarvoSmartFeedbackTalkListModel::listFromJSON(answer);
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JarvoSmartFeedbackItemModel {
    std::string hdId;
    std::uint32_t hdType { 0 };
    std::string title;

    static JarvoSmartFeedbackItemModel fromJSON(const Value& json);
};

struct JarvoSmartFeedbackTypeListModel {
    std::string type;
    std::vector<JarvoSmartFeedbackItemModel> list;

    static std::vector<JarvoSmartFeedbackTypeListModel> listFromJSON(const Value& array);
};

struct JarvoSmartFeedbackTalkListModel {
    std::string dateTime;
    std::string hdId;
    std::uint32_t hdType { 0 };
    std::string title;
    std::string content;

    static std::vector<JarvoSmartFeedbackTalkListModel> listFromJSON(const Value& array);
};

struct JarvoSmartFeedbackModel {
    // 1: a reply of the service team; anything else: the user's own.
    std::uint32_t type { 0 };
    double ctime { 0 };
    std::uint64_t uniqueId { 0 };
    std::string content;

    static std::vector<JarvoSmartFeedbackModel> listFromJSON(const Value& array);
};
