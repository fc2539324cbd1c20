#pragma once
// JVDeviceConfigError: what the failure page says and offers for an error
// a device reported while it tried the Wi-Fi: a title, one text and two
// actions (router help or network help, then a fresh retry). Types 2, 4, 5
// and 6 have a description; any other type has none.
//
//   if (auto d = JVDeviceConfigError::describe(JVDeviceConfigError::pageType(code))) ...
//
// Thread-safety: pure functions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class JVDeviceConfigError {
public:
    enum Action : int {
        RouterHelp = 1,
        WifiSettings = 2,
        NetworkHelp = 3,
        Retry = 4,
    };
    struct Description {
        std::string title;
        std::string subTitle;
        // Each {"title": localised text, "action": Action}.
        std::vector<Value> actions;
    };

    static std::optional<Description> describe(std::uint64_t type);
    // Calls `config` at once with the description, or never.
    static void deviceConfigErrorType(std::uint64_t type,
        const std::function<void(const std::string& title, const std::string& subTitle, const std::vector<Value>& actions)>& config);
    // The page type of a device's error code: 1, 2, 4 and 5 as they are,
    // anything above 5 (or below 0) as 6; 0 and 3 open no error page.
    static std::optional<std::uint64_t> pageType(long code);
};
