#pragma once
// Where the camera module pushes a page: the navigation controller of the
// top-most screen, or that screen itself when it is one; null when neither.
//
// Thread-safety: main thread only.

#include <memory>

class UINavigationController;

std::shared_ptr<UINavigationController> jv_cameraTopNavigation();
