#pragma once
// JVDnsMessage: the two DNS messages the diagnosis speaks (RFC 1035): a
// recursive query for a name's IPv4 addresses, and the reading of its
// answer. Answers come from the network, so the reader checks every
// length and pointer and never follows a compression pointer (only A records are read, so no name needs expanding).
//
//   Bytes query = JVDnsMessage::buildQuery(0x1234, "api.example.com");
//   auto answer = JVDnsMessage::parseAnswer(datagram, 0x1234);
//   if (answer && answer->rcode == 0) ... answer->addresses
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace JVDnsMessage {

struct Answer {
    int rcode { 0 };
    // Dotted IPv4 addresses of the answer section's A records, in order.
    std::vector<std::string> addresses;
};

// Empty when the name cannot be a DNS name (an empty label, a label over
// 63 bytes, the whole over 253).
Bytes buildQuery(std::uint16_t id, const std::string& name);

// The answer to the query `id`; nothing when the datagram is not one (too
// short, another id, not a response, a name or record running out of it).
std::optional<Answer> parseAnswer(const Bytes& datagram, std::uint16_t id);

} // namespace JVDnsMessage
