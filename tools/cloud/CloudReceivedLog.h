#pragma once
// CloudReceivedLog: every request the local cloud received, in order.
//
// Thread-safety: every method may be called from any thread.

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "tools/cloud/CloudReceivedCall.h"

class CloudReceivedLog {
public:
    void add(CloudReceivedCall call);
    std::vector<CloudReceivedCall> all() const;
    // Calls whose API name or path equals `apiOrPath`.
    std::vector<CloudReceivedCall> matching(std::string_view apiOrPath) const;
    std::size_t count(std::string_view apiOrPath) const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::vector<CloudReceivedCall> m_calls;
};
