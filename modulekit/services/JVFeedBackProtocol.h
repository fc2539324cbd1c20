#pragma once
// JVFeedBackProtocol: the help-and-feedback service. The pairing pages
// open the compose screen of a device's thread with it ("<devId>:8", and
// withoutRefresh true, so a send ends in that thread's talk list).
//
// Thread-safety: main thread only.

#include <string>

class JVFeedBackProtocol {
public:
    static constexpr const char* kProtocolName = "JVFeedBackProtocol";
    virtual ~JVFeedBackProtocol() = default;

    // A key without ":" opens nothing and shows why.
    virtual void gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh) = 0;
};
