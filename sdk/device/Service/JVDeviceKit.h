#pragma once
// JVDeviceKit: switches the device kit on for the app. From then on a
// signed-in user (at sign-in, or a remembered session at start) starts the
// kit's MQTT session and fills the home cache from its archives; logout
// closes the session and clears what the account left. The dispatcher's
// cloud refreshes go through JVDeviceKitCloud, and the LAN device service
// listens while someone is signed in and carries the devices' LAN road;
// each LAN link that opens sends the phone's position for that device.
//
//   JVDeviceKit::start();            // before the SDK starts
//
// Thread-safety: call on the main queue; starting twice changes nothing.

#include <string>

class JVDeviceKit {
public:
    static void start();
    // What a LAN link that opened does: the phone's position goes to the
    // cloud for the device (nothing when it is unknown or already there).
    static void sendPhoneLocationForLinkedDevice(const std::string& devId);
};
