#pragma once
// Screen, bar, layout and colour functions that nearly every screen calls.
//
// Where the main window and the top-most screen are, how large the screen
// and its bars are, how a length of the 375-point-wide design scales to
// this screen and snaps to device pixels, and colours from 0xAARRGGBB
// values (an alpha byte of 0 means opaque, so 0xRRGGBB is opaque too).
//
//   header->setFrame(CGRectMake(0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenAdaptionLength(120)));
//   title->setTextColor(JV_HexColor(0x333333));
//   JV_TopViewController()->presentViewController(sheet, true);
//
// Nothing is cached except the notch flag (see UIScreenJVNotch.h); sizes
// are read from the main screen at each call.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"

class UIView;
class UIViewController;
class UIWindow;

// The application delegate's window when the delegate has one to give
// (even when it is null), else the only window, else the first window at
// the normal level; null when there is none.
std::shared_ptr<UIWindow> JV_MainWindow();
// From the main window's root: a navigation controller's visible screen, a
// tab bar controller's selected one, any other's presented one, until
// there is none; null without a main window.
std::shared_ptr<UIViewController> JV_TopViewController();
// That screen's view, where toasts and loading covers go; null without one.
std::shared_ptr<UIView> JV_TopView();

bool JV_IsNotchScreen();
CGRect JV_ScreenBounds();
CGFloat JV_ScreenWidth();
CGFloat JV_ScreenHeight();
// The key window's safe-area insets; 0 without a key window.
CGFloat JV_ScreenSafeTop();
CGFloat JV_ScreenSafeBottom();
// 20 without a notch, else the key window's top inset.
CGFloat JV_StatusBarHeight();
// The navigation bar's bottom edge: the status bar plus 44.
CGFloat JV_NaviBarHeight();
// 49 plus the bottom safe area.
CGFloat JV_TabBarHeight();

// Scaled by screen width / 375 (heights too), then pixel-aligned.
CGFloat JV_ScreenAdaptionLength(CGFloat length);
CGSize JV_ScreenAdaptionSize(CGSize size);
CGRect JV_ScreenAdaptionRect(CGRect rect);
// round(v × scale) / scale, per component.
CGFloat JV_PixelAlignedLength(CGFloat length);
CGSize JV_PixelAlignedSize(CGSize size);
CGRect JV_PixelAlignedRect(CGRect rect);

// 0xAARRGGBB; alpha byte 0 is opaque.
UIColorPtr JV_HexColor(std::uint32_t hex);
// 0xRRGGBB (the alpha byte is ignored) with the given alpha, unchanged.
UIColorPtr JV_HexAlphaColor(std::uint32_t hex, CGFloat alpha);
// Components 0-255 (larger values count as 255).
UIColorPtr JV_RGBColor(unsigned red, unsigned green, unsigned blue);
// The same with alpha clamped to 0...1.
UIColorPtr JV_RGBAColor(unsigned red, unsigned green, unsigned blue, CGFloat alpha);
