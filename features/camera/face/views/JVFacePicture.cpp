#include "features/camera/face/views/JVFacePicture.h"

#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIImageJVHelpers.h"

void jvFaceLoadPicture(const std::shared_ptr<UIImageView>& view, const std::string& path, const std::string& key,
    const UIImagePtr& placeholder)
{
    if (!view)
        return;
    if (!key.empty()) {
        jv_cancelCurrentImageLoad(view);
        jv_setAESImageWithPath_encryptKey(view, path, key);
        return;
    }
    jv_cancelAESImageLoad(view);
    jv_setImageWithURL(view, path, placeholder);
}

UIImagePtr jvFacePlaceholder()
{
    return jv_imageWithColor(JV_HexColor(0xF8F8F8));
}

void jvFaceShowMark(UIImageView& view, int rightIconType)
{
    switch (rightIconType) {
    case 0: view.setImage(nullptr); break;
    case 1: view.setImage(UIImage::imageNamed("jv_aiface_record_unselected")); break;
    case 2: view.setImage(UIImage::imageNamed("jv_aiface_select_delete")); break;
    default: break;
    }
}
