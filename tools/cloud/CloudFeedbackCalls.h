#pragma once
// CloudFeedbackCalls: the local cloud's feedback threads, per account
// (docs/protocols.md, section 16.3). A thread is (hdId, hdType): hdType 1
// is the app itself (hdId "app"), 2 one of the account's devices (hdId its
// id).
//
//   "s.m.feedback.typelist" 1.0     [{"type", "list": [{"hdId", "hdType", "title"}]}]
//   "s.m.feedback.talklist" 1.0     [{"hdId", "hdType", "title", "content", "dateTime"}], one per thread,
//                                    dateTime "yyyy-MM-dd HH:mm:ss" (UTC) of its last message
//   "s.m.feedback.dialog.list" 1.0  {"list": [{"id", "type", "ctime", "content"}]}, oldest first,
//                                    at most "limit" (text) of the newest
//   "s.m.feedback.dialog.add" 2.0   adds the user's message (type 0)
//
// Tests and the demo add the support team's replies with addReply().
//
// Thread-safety: one lock over the threads.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudFeedbackCalls {
public:
    static std::shared_ptr<CloudFeedbackCalls> registerInto(LocalCloud& cloud);

    void addReply(const std::string& uid, const std::string& hdId, std::int64_t hdType, const std::string& content,
        double ctime);
    // The messages of a thread, oldest first.
    std::vector<Value> thread(const std::string& uid, const std::string& hdId, std::int64_t hdType) const;

private:
    void add(const std::string& uid, const std::string& hdId, std::int64_t hdType, Value message);

    mutable std::mutex m_lock;
    // uid -> "hdType/hdId" -> messages.
    std::map<std::string, std::map<std::string, std::vector<Value>>> m_threads;
    std::int64_t m_nextId { 1 };
};
