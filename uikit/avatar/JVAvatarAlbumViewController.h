#pragma once
// JVAvatarAlbumViewController: picks an avatar from the photo library and
// crops it square (see JVAvatarPickingController.h). Errors, in
// JVAvatarAlbumErrorDomain: 20 access not granted (asked each time the
// view is about to appear), 21 the library is not available (when the
// view loads), 22 the chosen file is not a picture that decodes.
//
//   JVAvatarAlbumViewController::requestPhotoLibraryPermission([weak](bool granted) {
//       if (!granted) return showOwnAlert();
//       auto picker = std::make_shared<JVAvatarAlbumViewController>();
//       picker->finishCapture = [weak](const UIImagePtr& avatar) { upload(avatar); };
//       picker->onError = [](auto& c, const NSError&) { if (c) c->dismissViewControllerAnimated(true); };
//       JV_TopViewController()->presentViewController(picker, true);
//   });
//
// Thread-safety: main thread only.

#include "uikit/avatar/JVAvatarPickingController.h"

inline constexpr const char* JVAvatarAlbumErrorDomain = "JVAvatarAlbumErrorDomain";

class JVAvatarAlbumViewController : public JVAvatarPickingController {
    JV_CLASS(JVAvatarAlbumViewController, JVAvatarPickingController)
public:
    JVAvatarAlbumViewController() = default;

    static bool isAvailableAlbum();
    // YES exactly when access is granted; always on the main queue, never
    // before this returns.
    static void requestPhotoLibraryPermission(std::function<void(bool granted)> completion);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

protected:
    std::string errorDomain() const override { return JVAvatarAlbumErrorDomain; }
};
