#pragma once
// CloudCameraStorageCalls: the cloud-storage calls of a camera
// (docs/protocols.md 65.2): the plan's state, the days with recordings,
// the storage secret, the periods of a time range, their storage objects,
// the events of a time range and the read authority. Every call but the
// state's names "devId"; only members of the camera's home get answers
// (others DEVICE_NOT_EXIST, as the camera configuration).
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudCameraStorageCalls {
public:
    static void registerInto(LocalCloud& cloud);
};
