#include "uikit/avatar/JVAvatarAlbumViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PHPhotoLibrary.h"

JV_REGISTER_CLASS(JVAvatarAlbumViewController);

bool JVAvatarAlbumViewController::isAvailableAlbum()
{
    return UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary);
}

void JVAvatarAlbumViewController::requestPhotoLibraryPermission(std::function<void(bool)> completion)
{
    if (!completion)
        return;
    switch (PHPhotoLibrary::authorizationStatus()) {
    case PHAuthorizationStatus::NotDetermined:
        PHPhotoLibrary::requestAuthorization([completion](PHAuthorizationStatus status) {
            completion(status == PHAuthorizationStatus::Authorized);
        });
        break;
    case PHAuthorizationStatus::Authorized:
        DispatchQueue::main()->async([completion] { completion(true); });
        break;
    default: DispatchQueue::main()->async([completion] { completion(false); }); break;
    }
}

void JVAvatarAlbumViewController::viewDidLoad()
{
    JVAvatarPickingController::viewDidLoad();
    if (!embedPicker(UIImagePickerControllerSourceType::PhotoLibrary))
        passError(NSError(JVAvatarAlbumErrorDomain, 21, ""));
}

void JVAvatarAlbumViewController::viewWillAppear(bool animated)
{
    JVAvatarPickingController::viewWillAppear(animated);
    std::weak_ptr<JVAvatarAlbumViewController> weak = sharedFromThis<JVAvatarAlbumViewController>();
    requestPhotoLibraryPermission([weak](bool granted) {
        if (auto self = weak.lock(); self && !granted)
            self->passError(NSError(JVAvatarAlbumErrorDomain, 20, ""));
    });
}
