#pragma once
// CloudMessageCalls: the local cloud's message centre, one list per account
// (docs/protocols.md, section 16.2). Kinds ("msgType"): 1 alarm, 2 home
// message, 3 notice. Newest first.
//
//   "jarvo.m.msg.list" 2.0   the whole list
//   "jarvo.m.msg.list" 3.0   {"datas", "totalCount"}: a page ("limit", "offset")
//   "jarvo.m.msg.list" 4.0   the same of one kind ("msgType")
//   "jarvo.m.msg.list" 5.0   the same of one kind and source ("msgSrcId")
//   "jarvo.m.msg.list" 5.1   as 5.0, every source of the kind when "msgSrcId" is left out
//                            ("keepOrig" is taken and changes nothing: messages are never merged)
//   "jarvo.m.msg.read.batch" 1.0  "msgType", "ids" ("a,b", may be empty): those become read
//   "jarvo.m.msg.read.all" 1.0    "msgType": every message of the kind becomes read
//   "jarvo.m.msg.maxtime" 1.0  the newest "time", 0 without messages
//   "jarvo.m.msg.new" 1.0    {"alarm", "family", "notification"}: unread ones of each kind
//   "jarvo.m.msg.remove" 1.0 by "ids" ("a,b"); 2.0 of one kind by "ids" or "msgSrcIds"
//
// Each message's "dateTime" is answered in the zone the call names (its
// common "timeZoneId"), as the phone shows its "time": the text kept (the
// account's zone) only when the call names no zone.
//
// Tests and the demo put messages in with addMessage().
//
// Thread-safety: one lock over the lists.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudMessageCalls {
public:
    static std::shared_ptr<CloudMessageCalls> registerInto(LocalCloud& cloud);

    // `message` holds "id", "msgType", "time" and the record's other keys.
    void addMessage(const std::string& uid, const Value& message);
    std::vector<Value> messagesOf(const std::string& uid) const;
    void clearMessages(const std::string& uid);
    // The messages of these ids leave every account's list (a camera's
    // messages that its camera no longer keeps).
    void removeEverywhere(const std::set<std::string>& ids);

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<Value>> m_messages;
};
