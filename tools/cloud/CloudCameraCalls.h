#pragma once
// CloudCameraCalls: "jarvo.m.ipc.config.get" 2.0, a camera's P2P
// configuration, from the camera records of CloudCameraDemo. Only members
// of the camera's home get it (a device shared to an account is not
// enough: the password opens the camera's stream). docs/protocols.md 63.11.
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudCameraCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
