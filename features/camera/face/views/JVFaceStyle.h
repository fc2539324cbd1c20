#pragma once
// The face screens' shared look: the theme's list colours (with the
// product's greys when the theme has none) and the plain labels and rows
// every face screen builds.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

UIColorPtr jvFacePrimaryColor();
UIColorPtr jvFaceSubColor();
std::shared_ptr<UILabel> jvFaceLabel(double fontSize, std::uint32_t colour, const std::string& text = {});
std::shared_ptr<UILabel> jvFaceLabel(double fontSize, UIColorPtr colour, const std::string& text = {});
// A row of a name at the left and a value at the right (15 in from both
// sides, vertically centred); the name keeps its text, the value is cut first.
void jvFaceLayOutNameValue(UIView& row, UILabel& name, UILabel& value);
