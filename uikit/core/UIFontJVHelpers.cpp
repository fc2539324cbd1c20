/*
 * Sends six weights through one lookup that differs only in the font name. A size of zero, a
 * negative one or a NaN fails the comparison there and is replaced before the font is requested.
 */
#include "uikit/core/UIFontJVHelpers.h"

namespace {

UIFontPtr pingFang(const char* name, double size) { return UIFont::fontWithName(name, size > 0 ? size : 16); }

} // namespace

UIFontPtr jv_pingFangSCRegular(double size) { return pingFang("PingFangSC-Regular", size); }
UIFontPtr jv_pingFangSCSemibold(double size) { return pingFang("PingFangSC-Semibold", size); }
UIFontPtr jv_pingFangSCThin(double size) { return pingFang("PingFangSC-Thin", size); }
UIFontPtr jv_pingFangSCLight(double size) { return pingFang("PingFangSC-Light", size); }
UIFontPtr jv_pingFangSCMedium(double size) { return pingFang("PingFangSC-Medium", size); }
UIFontPtr jv_pingFangSCUltralight(double size) { return pingFang("PingFangSC-Ultralight", size); }
