#pragma once
// JVImageRequestHeaders: headers the picture loader sends with the
// addresses under a prefix, such as a camera's read authority for its
// event pictures ("X-Storage-Authority" under ".../ipc/snapshot/<devId>/"):
// the authority travels in a header, never in the address.
//
//   JVImageRequestHeaders::set(host + "/ipc/snapshot/cam/", {{"X-Storage-Authority", token}});
//   auto headers = JVImageRequestHeaders::forURL(url);
//
// Thread-safety: any thread.

#include <map>
#include <string>

class JVImageRequestHeaders {
public:
    using Headers = std::map<std::string, std::string>;
    // Replaces what the prefix had; empty headers forget it.
    static void set(const std::string& prefix, Headers headers);
    // The headers of every prefix the address starts with.
    static Headers forURL(const std::string& url);
    static void clear();
};
