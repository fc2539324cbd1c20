#pragma once
// CloudHttpReply: what the cloud answers on one HTTP request, before the
// HTTP library writes it.

#include <string>
#include <utility>
#include <vector>

struct CloudHttpReply {
    int status { 200 };
    std::string body;
    std::string contentType { "application/json" };
    std::vector<std::pair<std::string, std::string>> headers;
    // Close the connection without answering.
    bool drop { false };

    static CloudHttpReply json(std::string body, int status = 200)
    {
        CloudHttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static CloudHttpReply text(int status, std::string body)
    {
        CloudHttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.contentType = "text/plain";
        return reply;
    }
    static CloudHttpReply dropped()
    {
        CloudHttpReply reply;
        reply.drop = true;
        return reply;
    }
};
