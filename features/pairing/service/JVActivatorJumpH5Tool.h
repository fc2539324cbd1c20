#pragma once
// JVActivatorJumpH5Tool: opens a pairing help page by kind, its address
// read by app-link key from the business-domain service (the local cloud
// publishes each as a page): 0 "wifi_device_url", 1 "judge_url",
// 2 "search_failure_url", 3 "method_url", 4 "faq", 5 "Router_help",
// 6 "Network_failure". A kind without a key, or a region without the
// link, opens nothing and says so.
//
//   JVActivatorJumpH5Tool::gotoH5(JVActivatorJumpH5Tool::Faq);
//
// Thread rule: main queue.

#include <string>

class JVActivatorJumpH5Tool {
public:
    enum Kind : int {
        WifiDevice = 0,
        Judge = 1,
        SearchFailure = 2,
        Method = 3,
        Faq = 4,
        RouterHelp = 5,
        NetworkFailure = 6,
    };
    static std::string keyOfKind(int kind);
    static void gotoH5(int kind);
    // The FAQ (kind 4) opens as the FAQ page of `linkMode`, with its back
    // rule; any other kind as gotoH5(kind).
    static void gotoH5(int kind, int linkMode);
};
