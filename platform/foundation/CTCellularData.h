#pragma once
// Whether this app may use cellular data. A desktop has no per-app cellular
// switch, so the state is "not restricted" unless set (tests, a device
// build that has the switch).
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>

enum class CTCellularDataRestrictedState : uint64_t {
    Unknown = 0,
    Restricted = 1,
    NotRestricted = 2,
};

class CTCellularData {
public:
    CTCellularDataRestrictedState restrictedState() const;

    static void setSystemRestrictedState(CTCellularDataRestrictedState state);
};
