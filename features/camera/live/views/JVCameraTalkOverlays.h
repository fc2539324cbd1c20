#pragma once
// The live page's talk overlays, each a clear, untouchable view of the
// video's frame laid over the page (touches pass to the video below):
// - the loading overlay: a dark round box with three white dots that
//   blink in turn while a one-way talk starts;
// - the two-way tip: a black rounded box with one line of text, `top`
//   points below the overlay's top (69 unless a page says otherwise), as
//   wide as its text.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

std::shared_ptr<UIView> jv_camera_talkLoadingOverlay(const CGRect& frame);
inline constexpr double kTalkTipTop = 69;
std::shared_ptr<UIView> jv_camera_talkTipOverlay(const CGRect& frame, const std::string& text, double top = kTalkTipTop);
// Lays an existing tip out again in a new frame.
void jv_camera_reframeTalkTip(UIView& overlay, const CGRect& frame, double top = kTalkTipTop);
