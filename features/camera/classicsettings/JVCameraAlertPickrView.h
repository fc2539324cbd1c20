#pragma once
// JVCameraAlertPickrView: the classic battery page's threshold panel. The
// picker panel of the hybrid pages (title band, one wheel, cancel and
// confirm side by side), its buttons square-cornered.
//
//   auto panel = std::make_shared<JVCameraAlertPickrView>(CGRect { 0, h, w, 265 });
//   panel->titleLabel()->setText(jv_localized("ipc_electric_lowpower_tip"));
//
// Thread-safety: main thread only.

#include "uikit/dialog/JVAlertPickrView.h"

class JVCameraAlertPickrView : public JVAlertPickrView {
    JV_CLASS(JVCameraAlertPickrView, JVAlertPickrView)
public:
    explicit JVCameraAlertPickrView(const CGRect& frame = {});
};
