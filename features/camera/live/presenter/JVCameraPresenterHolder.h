#pragma once
// JVCameraPresenterHolder: a camera page that can run on a presenter it is
// handed (the live page's own), so a page opened from the live page plays
// over the live page's camera link instead of opening a second one. Pages
// made by class name take it through this interface.
//
//   if (auto holder = std::dynamic_pointer_cast<JVCameraPresenterHolder>(page)) holder->setPresenter(presenter());
//
// Thread-safety: main thread only.

#include <memory>

class JVCameraPresenter;

class JVCameraPresenterHolder {
public:
    virtual ~JVCameraPresenterHolder() = default;
    virtual void setPresenter(std::shared_ptr<JVCameraPresenter> presenter) = 0;
};
