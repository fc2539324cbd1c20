#pragma once
// JarvoSmartCameraPickerSlide: a settings page's wheel panel sliding up
// from the bottom of its page until it rests on that bottom, and back down
// below it, each over the short panel time. The page keeps the panel in its
// view throughout; only its place changes.
//
//   JarvoSmartCameraPickerSlide::slide(*alertPickerView(), true);
//
// Thread-safety: main thread only.

class UIView;

namespace JarvoSmartCameraPickerSlide {

void slide(UIView& panel, bool up);

} // namespace JarvoSmartCameraPickerSlide
