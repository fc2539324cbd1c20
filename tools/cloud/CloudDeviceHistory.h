#pragma once
// CloudDeviceHistory: what the cloud keeps of a device's time in a home
// (camera messages with their pictures and clips, uploaded recordings and
// read authorities, memory points, robot files and store credentials),
// dropped when the device leaves the home: removed, reset, or its home
// removed. A device keeps its id when paired again, so whoever pairs it
// next must start from nothing; its storage plan stays, under a new secret.
//
//   CloudDeviceHistory::forget(cloud, "camsim-porch-01");
//
// Thread-safety: as the store; any thread.

#include <string>

class LocalCloud;

class CloudDeviceHistory {
public:
    static void forget(LocalCloud& cloud, const std::string& devId);
};
