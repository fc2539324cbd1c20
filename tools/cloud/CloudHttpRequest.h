#pragma once
// CloudHttpRequest: one HTTP request as the cloud's handlers see it,
// independent of the HTTP library.

#include <map>
#include <string>

struct CloudHttpRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string hostHeader;
    std::string serverName;
    bool tlsResumed { false };
    std::string tlsGroup;
    std::string tlsOfferedGroups;
    std::string localAddress;
    std::string contentType;
    // The request line's target, query included, as sent.
    std::string target;
    // Decoded query parameters (form bodies merged in by the HTTP library).
    std::map<std::string, std::string> query;
    // Every header, names in lower case.
    std::map<std::string, std::string> headers;
};
