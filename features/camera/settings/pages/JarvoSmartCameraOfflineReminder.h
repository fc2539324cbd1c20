#pragma once
// JarvoSmartCameraOfflineReminder: the offline reminder of the main camera
// settings page, four cloud calls: whether the camera offers it
// ("jarvo.m.linkage.dynamic.configuration"), whether it is on
// ("jarvo.m.linkage.quick.function.list"), the sentence shown when it is
// switched on ("jarvo.m.client.conf.get") and the switch itself
// ("jarvo.m.linkage.quick.function.switch").
//
//   auto reminder = JarvoSmartCameraOfflineReminder::make(devId);
//   reminder->loadSupport([](bool shown, bool on) { ... }, [](const NSError& e) { ... });
//   reminder->setEnabled(true, [](const std::optional<std::string>& text) { ... }, [](const NSError& e) { ... });
//
// Every call ends in exactly one of its blocks on the main queue (a switch
// that found no texts to go by fails with kErrorNoReminderText); a page
// that is gone still gets its answer dropped by its own weak capture.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartCameraOfflineReminder : public std::enable_shared_from_this<JarvoSmartCameraOfflineReminder> {
public:
    static constexpr const char* kErrorDomain = "JarvoSmartCameraSettingErrorDomain";
    // The cloud's texts came in another shape: nothing was switched and
    // there is nothing to tell the user.
    static constexpr long kErrorNoReminderText = 3;

    using Failure = std::function<void(const NSError&)>;
    // Whether the section is shown, and the switch's state.
    using Support = std::function<void(bool shown, bool enabled)>;
    // The sentence to show after switching on (nothing after switching off).
    using Switched = std::function<void(const std::optional<std::string>& reminderText)>;

    static std::shared_ptr<JarvoSmartCameraOfflineReminder> make(std::string devId);
    explicit JarvoSmartCameraOfflineReminder(std::string devId);

    void loadSupport(Support done, Failure failed);
    void setEnabled(bool enable, Switched done, Failure failed);
    bool isShown() const { return m_shown; }
    bool isEnabled() const { return m_enabled; }

private:
    std::string m_devId;
    bool m_shown { false };
    bool m_enabled { false };
};
