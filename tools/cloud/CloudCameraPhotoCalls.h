#pragma once
// CloudCameraPhotoCalls: pictures a panel sends to a camera
// (docs/protocols.md 65.7). "jarvo.m.photo.file.path" 1.0 issues a storage
// slot for one file: a signed upload address and the file's key
// ("localKey", 16 letters and digits) that the picture is sealed under in
// the camera picture format; "jarvo.m.photo.file.add" 1.0 records the
// stored file for the camera once the object is there, with the key the
// slot was issued with, and answers its file id. Only members of the
// camera's home get a slot or record a file.
//
// Thread-safety: handlers run on server threads; the store locks.

class LocalCloud;

class CloudCameraPhotoCalls {
public:
    // Document kinds: a slot (id cloudKey) {"devId", "uid", "localKey",
    // "expires"}; a file (id its file id) {"devId", "cloudKey", "localKey", "size"}.
    static constexpr const char* kSlots = "ipcPhotoSlot";
    static constexpr const char* kFiles = "ipcPhotoFile";
    static constexpr double kSlotSeconds = 900;
    static void registerInto(LocalCloud& cloud);
};
