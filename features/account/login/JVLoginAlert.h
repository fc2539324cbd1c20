#pragma once
// JVLoginAlert: the two-button questions of the login screens (consent,
// region change, "go to login/registration?"), shown as the kit's alert
// with an accessibility identifier on each button so journeys and tests
// find them. The first button is the cancel button.
//
//   JVLoginAlert::show(title, "", { { cancel, "area_cancel", nullptr }, { ok, "area_complete", apply } });
//
// Thread-safety: main thread only.

#include <functional>
#include <string>
#include <vector>

class JVLoginAlert {
public:
    struct Button {
        std::string title;
        std::string accessibilityIdentifier;
        std::function<void()> action;
    };
    static void show(const std::string& title, const std::string& message, const std::vector<Button>& buttons);
};
