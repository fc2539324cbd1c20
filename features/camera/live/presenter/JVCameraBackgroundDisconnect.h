#pragma once
// jv_camera_disconnectLater: the camera pages' link, dropped some seconds
// after the app leaves for the background, so a quick return plays on.
//
//   m_backgroundTimer = jv_camera_disconnectLater(presenter(), kBackgroundDisconnectDelay);
//
// Thread-safety: main thread only.

#include <memory>

class JVCameraPresenter;
class NSTimer;

// Disconnects after `delay` on the platform clock unless the timer is
// invalidated first; a presenter gone by then is left alone.
std::shared_ptr<NSTimer> jv_camera_disconnectLater(const std::shared_ptr<JVCameraPresenter>& presenter, double delay);
