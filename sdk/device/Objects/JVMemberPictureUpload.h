#pragma once
// JVMemberPictureUpload: a member's picture into the cloud's storage, as
// the member calls then name it. The PNG goes up as "<new UUID>.png" under
// the business code "memberavatar"; the name the member calls take
// ("headPic") is the last component of the stored path.
//
//   JVMemberPictureUpload::upload(uploads, png, [](const std::string& headPic) { ... }, onError);
//
// Any status of the storage but 200 is a failure (JVUploadService).
//
// Thread-safety: start on the main queue; blocks run there.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVUploadService;

namespace JVMemberPictureUpload {

void upload(const std::shared_ptr<JVUploadService>& uploads, const Bytes& png,
    std::function<void(const std::string& headPic)> success, std::function<void(const NSError&)> failure);

// The text after the last "/" of a stored path.
std::string storedName(const std::string& path);

} // namespace JVMemberPictureUpload
