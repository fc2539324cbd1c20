#pragma once
// BatteryGauge: the machine's battery charge, as the phone platform's
// device object reports it: 0...1, or -1 when there is no battery (most
// desktops). Linux publishes it under /sys/class/power_supply/<supply>/
// ("type" "Battery", "capacity" in per cent, "status" its charging
// state); the first battery by name counts, a peripheral's ("scope"
// "Device") never.
//
//   double level = BatteryGauge::level();            // 0.83, or -1
//   bool charging = BatteryGauge::state() == BatteryGauge::State::Charging;
//   BatteryGauge::setRoot(temp / "power_supply");    // tests: a fake tree
//
// Thread-safety: level() is safe from any thread; setRoot() is for test set-up.

#include <filesystem>

class BatteryGauge {
public:
    // The phone platform's battery states; Unknown without a battery.
    enum class State { Unknown, Unplugged, Charging, Full };

    static double level();
    static State state();
    // The folder of power supplies to read; empty goes back to the system's.
    static void setRoot(std::filesystem::path root);
};
