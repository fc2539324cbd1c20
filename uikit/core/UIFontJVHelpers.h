#pragma once
// The app's PingFang SC fonts by weight. A size that is not above 0 gives
// 16 points; the answer is null where the system lacks the font.
//
//   title->setFont(jv_pingFangSCMedium(17));
//
// Thread-safety: as UIFont (safe from any thread).

#include "platform/uikit/graphics/UIFont.h"

UIFontPtr jv_pingFangSCRegular(double size);
UIFontPtr jv_pingFangSCSemibold(double size);
UIFontPtr jv_pingFangSCThin(double size);
UIFontPtr jv_pingFangSCLight(double size);
UIFontPtr jv_pingFangSCMedium(double size);
UIFontPtr jv_pingFangSCUltralight(double size);
