#pragma once
// A test's own camera album: the shared album writes into a fresh folder
// until the scope ends, then goes back to its default and the folder goes.

#include "platform/foundation/PHPhotoLibrary.h"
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

// The photo library's answer set for a scope, then undecided again.
class ScopedPhotoLibraryStatus {
public:
    explicit ScopedPhotoLibraryStatus(PHAuthorizationStatus status) { PHPhotoLibrary::setAuthorizationStatus(status); }
    ~ScopedPhotoLibraryStatus() { PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined); }
    ScopedPhotoLibraryStatus(const ScopedPhotoLibraryStatus&) = delete;
    ScopedPhotoLibraryStatus& operator=(const ScopedPhotoLibraryStatus&) = delete;
};
