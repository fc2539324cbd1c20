#pragma once
// The image-view side of the camera pictures' loader: a view shows the
// picture of the address it was last given, sealed under `key` (registered
// in JVImageAESCoder under the address without its query) or plain. A
// memory hit is shown before the call returns. An answer for an address the
// view has since been given another for, or was cancelled, never touches
// the view: a reused cell never shows a late picture.
//
//   jv_setAESImageWithPath_encryptKey(cell->snapshotView(), event.snapshotUrl, cloudKey);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"

// Sets the view's image to the answer (nothing on failure).
void jv_setAESImageWithPath_encryptKey(const std::shared_ptr<UIImageView>& view, const std::string& path,
    const std::string& key);
// The caller's completion gets the current load's answer (stale ones as
// cancelled); the view is set only on the memory fast path.
void jv_setAESImageWithPath_encryptKey_completed(const std::shared_ptr<UIImageView>& view, const std::string& path,
    const std::string& key, JVEncryptWebImageManager::Completion completion);
void jv_aseEncryptWebImageWithPath_complete(const std::shared_ptr<UIImageView>& view, const std::string& path,
    JVEncryptWebImageManager::Completion completion);
// Forgets the view's load; its answer is never shown.
void jv_cancelAESImageLoad(const std::shared_ptr<UIImageView>& view);
// Views whose setter is held (those released are let go at the next load).
std::size_t jv_aesImageSetterCount();
// The manager the views use (the shared one unless a test set another).
JVEncryptWebImageManager& jv_aesImageManager();
void jv_setAESImageManager(JVEncryptWebImageManager* manager);
