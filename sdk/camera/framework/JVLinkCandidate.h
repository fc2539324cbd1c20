#pragma once
// Where a camera can be reached, as the link's rendezvous texts name it:
// "udp:<host>:<port>" or "tcp:<host>:<port>". Token and server-string
// forms of the rendezvous are read here too.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JVLinkCandidate {
    enum class Kind { Udp, Tcp };
    Kind kind { Kind::Udp };
    std::string host;
    std::uint16_t port { 0 };

    static std::optional<JVLinkCandidate> parse(const std::string& text);
    std::string text() const;
    // The direct candidates of an "ices" token (JSON list of {"urls"}, a
    // text or a list of texts each); other entries (a STUN server, say)
    // are not candidates.
    static std::vector<JVLinkCandidate> fromToken(const std::string& token);
    static std::vector<JVLinkCandidate> fromList(const Value& list);
};

// The rendezvous server of a server string "<host>,<port>:<key>".
struct JVLinkServer {
    std::string host;
    std::uint16_t port { 0 };
    std::string key;
    static std::optional<JVLinkServer> parse(const std::string& serverString);
};
