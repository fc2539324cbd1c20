#include "sdk/device/Objects/JVMemberPictureUpload.h"

#include "platform/foundation/NSUUID.h"
#include "sdk/base/upload/JVUploadService.h"

namespace JVMemberPictureUpload {

std::string storedName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void upload(const std::shared_ptr<JVUploadService>& uploads, const Bytes& png,
    std::function<void(const std::string& headPic)> success, std::function<void(const NSError&)> failure)
{
    // The service is held until the upload ends, so it always answers. Only
    // a 200 means the storage kept the picture: a 201 or 204 may come from a
    // proxy that kept nothing.
    uploads->uploadToServe(NSUUID().UUIDString() + ".png", "memberavatar", "image", png,
        [uploads, success](const std::string& path) {
            if (success)
                success(storedName(path));
        },
        [uploads, failure](const NSError& error) {
            if (failure)
                failure(error);
        },
        true);
}

} // namespace JVMemberPictureUpload
