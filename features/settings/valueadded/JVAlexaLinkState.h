#pragma once
// JVAlexaLinkState: the "state" values the linking screen hands to Amazon
// with each start, so that a link coming back through the universal link
// is taken only when it carries one of them: once, for the account that
// started it, within kLifetime seconds of the platform clock. The code in
// such a link counts only under the query key "code".
//
//   std::string state = JVAlexaLinkState::shared().issue(uid);
//   auto code = JVAlexaLinkState::shared().accept(link, uid);   // nullopt: refused
//
// Thread-safety: main thread.

#include <map>
#include <optional>
#include <string>

class JVAlexaLinkState {
public:
    static constexpr double kLifetime = 600;

    static JVAlexaLinkState& shared();

    // A fresh value, 32 hex digits from the cryptographic generator.
    std::string issue(const std::string& uid);
    // The link's code when its "state" is one issued to this account and
    // still pending (it is used up then); nullopt otherwise.
    std::optional<std::string> accept(const std::string& link, const std::string& uid);
    void reset() { m_pending.clear(); }

private:
    struct Pending {
        std::string uid;
        double issuedAt { 0 };
    };
    std::map<std::string, Pending> m_pending;
};
