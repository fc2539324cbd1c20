#pragma once
// JVResendableWrite: the request id of a write that makes a record (a home,
// a room, a group), kept while its outcome is not known.
//
// A write whose answer was lost may still be carried out by the cloud. Sent
// again under the same request id, the cloud answers the copy with the first
// one's outcome instead of making a second record (docs/protocols.md 3.10).
//
//   auto id = m_write.requestIdFor(name);     // `name`: what the write sends
//   { JVRequestIdScope same(id); biz->addHome(name, ok, failed); }
//   ok:     m_write.answered();
//   failed: if (m_write.lostAnswer(error)) say "not known yet"; else show error
//
// A write of other values (the user typed another name) is a write of its
// own and gets a new id.
//
// Thread-safety: main thread only.

#include <string>

#include "platform/foundation/NSError.h"

class JVResendableWrite {
public:
    // The id for a send of the write `what`: the last send's when its answer
    // was lost and it sent the same `what`, a new one otherwise.
    std::string requestIdFor(const std::string& what);
    // The cloud answered (done or refused): the next send is a new write.
    void answered();
    // True when `error` says no answer came (the id stays for the next
    // send); otherwise the cloud refused, as answered().
    bool lostAnswer(const NSError& error);
    bool outcomeUnknown() const { return m_outcomeUnknown; }

private:
    std::string m_requestId;
    std::string m_what;
    bool m_outcomeUnknown { false };
};
