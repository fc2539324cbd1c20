/*
 * Keeps one process-wide record of the switch, the permission, the port and the listeners, all
 * behind a single mutex. The switch and permission setters change the record under the lock,
 * release it and then run the listeners, which get no argument and so must read the new values
 * through the getters. A port change runs no listener; the next airPort call simply returns it.
 */
#include "platform/bluetooth/CBRadioSettings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct RadioSettingsState {
    std::mutex lock;
    bool poweredOn { true };
    CBManagerAuthorization authorization { CBManagerAuthorization::AllowedAlways };
    std::uint16_t port { 0 };
    bool portSet { false };
    int nextToken { 1 };
    std::map<int, CBRadioSettings::Listener> listeners;
};

// Never destroyed: centrals kept by other statics leave at exit after it.
RadioSettingsState& radioState()
{
    static auto* state = new RadioSettingsState;
    return *state;
}

std::uint16_t radioEnvironmentPort()
{
    const char* text = std::getenv("JV_BLE_AIR_PORT");
    int port = text ? std::atoi(text) : 0;
    // "70000" and text that is no number both give 0, which means no radio.
    return port > 0 && port < 65536 ? std::uint16_t(port) : 0;
}

void radioChanged()
{
    // Copies the callbacks and runs them unlocked: the mutex is not recursive, so a listener that
    // calls poweredOn or removeListener would otherwise block itself. A copy already taken can
    // still run once after removeListener returns.
    std::vector<CBRadioSettings::Listener> listeners;
    {
        std::lock_guard guard(radioState().lock);
        for (auto& [token, l] : radioState().listeners)
            listeners.push_back(l);
    }
    for (auto& l : listeners)
        l();
}

} // namespace

bool CBRadioSettings::poweredOn()
{
    std::lock_guard guard(radioState().lock);
    return radioState().poweredOn;
}

void CBRadioSettings::setPoweredOn(bool on)
{
    {
        std::lock_guard guard(radioState().lock);
        // Setting the value it already has ends here and wakes no listener.
        if (radioState().poweredOn == on)
            return;
        radioState().poweredOn = on;
    }
    radioChanged();
}

CBManagerAuthorization CBRadioSettings::authorization()
{
    std::lock_guard guard(radioState().lock);
    return radioState().authorization;
}

void CBRadioSettings::setAuthorization(CBManagerAuthorization authorization)
{
    {
        std::lock_guard guard(radioState().lock);
        if (radioState().authorization == authorization)
            return;
        radioState().authorization = authorization;
    }
    radioChanged();
}

std::uint16_t CBRadioSettings::airPort()
{
    std::lock_guard guard(radioState().lock);
    return radioState().portSet ? radioState().port : radioEnvironmentPort();
}

void CBRadioSettings::setAirPort(std::uint16_t port)
{
    std::lock_guard guard(radioState().lock);
    radioState().port = port;
    // Makes an explicit 0 win over the environment; without the flag it would look like a port
    // nobody set.
    radioState().portSet = true;
}

void CBRadioSettings::reset()
{
    {
        std::lock_guard guard(radioState().lock);
        radioState().poweredOn = true;
        radioState().authorization = CBManagerAuthorization::AllowedAlways;
        radioState().portSet = false;
    }
    radioChanged();
}

int CBRadioSettings::addListener(Listener listener)
{
    std::lock_guard guard(radioState().lock);
    // Tokens count up and are not reused, so a late removal cannot hit a newer listener.
    int token = radioState().nextToken++;
    radioState().listeners[token] = std::move(listener);
    return token;
}

void CBRadioSettings::removeListener(int token)
{
    std::lock_guard guard(radioState().lock);
    radioState().listeners.erase(token);
}
