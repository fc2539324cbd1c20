// JVSmartFamilyBiz: a member's head picture chosen from the album.

#include "features/family/biz/JVSmartFamilyBiz.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyHeld.h"
#include "features/family/biz/JVSmartFamilyImagePickerManager.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

void JVSmartFamilyBiz::updateHomeMemberHeadPicWithisAdmin(bool isAdmin, std::int64_t memberId, bool isMemberAdmin,
    SuccessBlock success, FailureBlock failure)
{
    if (!isAdmin)
        return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kNotAllowed, "this viewer may not change the picture"));
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto manager = JVSmartFamilyImagePickerManager::sharedInstance();
    manager->setCancelBlock([failed] { failed(JVFamilyErrors::make(JVFamilyErrors::kCancelled, "no picture was chosen")); });
    manager->setBlock([memberId, isMemberAdmin, done, failed](UIImagePickerController& picker, const UIImagePtr& image) {
        std::weak_ptr<UIImagePickerController> shown = picker.weakFromThis<UIImagePickerController>();
        auto close = [shown] {
            JVProgressHUD::hideHUDForKeyWindow();
            if (auto open = shown.lock())
                open->dismissViewControllerAnimated(true);
        };
        if (!image) {
            close();
            return failed(JVFamilyErrors::make(JVFamilyErrors::kCancelled, "no picture was chosen"));
        }
        auto png = image->pngData();
        if (!png) {
            close();
            return failed(png.error());
        }
        JXProgressUtils::showMessag("", nullptr);
        auto members = std::make_shared<JarvoSmartHomeMember>();
        auto [ok, bad] = jvfamily_answered<JarvoSmartHomeMember>(members,
            std::function<void()>([close, done] {
                close();
                done();
            }),
            FailureBlock([close, failed](const NSError& error) {
                close();
                failed(error);
            }));
        members->updateHomeMemberHeadPicWithMemberId(memberId, *png, isMemberAdmin, ok, bad);
    });
    manager->showImagePickerController();
}

void JVSmartFamilyBiz::showImagePickerControllerWithSuccess(std::function<void(const UIImagePtr& image)> success)
{
    auto manager = JVSmartFamilyImagePickerManager::sharedInstance();
    manager->setCancelBlock(nullptr);
    manager->setBlock([success](UIImagePickerController& picker, const UIImagePtr& image) {
        if (image && success)
            success(image);
        picker.dismissViewControllerAnimated(true);
    });
    manager->showImagePickerController();
}
