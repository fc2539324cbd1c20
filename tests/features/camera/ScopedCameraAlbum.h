#pragma once
// A test's own camera album: the shared album writes into a fresh folder
// until the scope ends, then goes back to its default and the folder goes.

#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/support/TestSupport.h"

class ScopedCameraAlbum {
public:
    ScopedCameraAlbum() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory(m_folder.path().string()); }
    ~ScopedCameraAlbum() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    ScopedCameraAlbum(const ScopedCameraAlbum&) = delete;
    ScopedCameraAlbum& operator=(const ScopedCameraAlbum&) = delete;

private:
    testsupport::TempDir m_folder;
};
