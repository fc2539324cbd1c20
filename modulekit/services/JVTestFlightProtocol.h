#pragma once
// JVTestFlightProtocol: the invitation to the app's public beta. The home
// screen checks at set-up; the about page shows a beta row while the
// cloud's last answer said a beta is open, and its tap shows the invitation.

class JVTestFlightProtocol {
public:
    static constexpr const char* kProtocolName = "JVTestFlightProtocol";
    virtual ~JVTestFlightProtocol() = default;

    virtual void checkIfShowTestFlightDialog() = 0;
    virtual bool canShowTestFlightDialog() = 0;
    virtual void showTestFlightDialog() = 0;
    virtual bool cacheCanShowTestFlight() const = 0;
    virtual void setCacheCanShowTestFlight(bool value) = 0;
};
