#pragma once
// CamSimWifiSwitch: a camera's side of the online Wi-Fi switch, protocol
// 801 (docs/protocols.md 63.14), written from the protocol page alone.
//
// "wifiInfo" answers the network the camera is on, "wifiList" the networks
// it sees (never their passwords), "wifiConnect" opens "pwd" with the key
// and IV the page gives and, when it is the network's password, leaves the
// broker (offline), joins and comes back (online), then answers resCode 1;
// a wrong password or an unknown network answers resCode 2. A right one is
// answered resCode 0 ("still connecting", through `sendEarly`) before the
// camera leaves. Every answer carries the request's "tId".
//
// Thread-safety: handle() runs on the MQTT library's thread, replay() on
// the control thread; one lock guards the state.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimWifiSwitch {
public:
    // `setOnline` tells the broker the camera left (false) or came back
    // (true); `sendEarly` publishes an answer before the one handle() returns.
    CamSimWifiSwitch(std::string devId, std::string localKey, Value wifi, std::function<void(bool)> setOnline,
        std::function<void(const Value&)> sendEarly = {});

    // A request's answer, nothing for what is no 801 request.
    std::optional<Value> handle(const Value& request);
    // The last answer sent, to be sent again (a stale answer).
    std::optional<Value> lastAnswer() const;
    std::string currentSsid() const;

    // The password inside "pwd", or nothing when it does not open.
    static std::optional<std::string> openPassword(const std::string& pwd, const std::string& iv,
        const std::string& localKey, const std::string& tId, const std::string& version);

private:
    Value network(const std::string& ssid) const;
    Value answer(const std::string& type, const std::string& tId, Value data);

    std::string m_devId;
    std::string m_localKey;
    Value m_wifi;
    std::function<void(bool)> m_setOnline;
    std::function<void(const Value&)> m_sendEarly;
    mutable std::mutex m_lock;
    std::string m_current;
    std::optional<Value> m_lastAnswer;
};
