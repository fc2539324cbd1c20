#pragma once
// Loads a face or record picture the way the cloud hands it out: under a
// key text the sealed picture through the camera kit's decrypting loader
// (no placeholder), with an empty key a plain address through the web-image
// loader, showing the placeholder until it comes.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"

void jvFaceLoadPicture(const std::shared_ptr<UIImageView>& view, const std::string& path, const std::string& key,
    const UIImagePtr& placeholder = nullptr);
// The grey one-point picture shown while a plain picture loads.
UIImagePtr jvFacePlaceholder();
// The record mark of `rightIconType`: 0 no picture, 1 the unmarked circle,
// 2 the delete mark; another value leaves the view as it was.
void jvFaceShowMark(UIImageView& view, int rightIconType);
