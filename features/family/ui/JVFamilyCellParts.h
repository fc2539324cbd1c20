#pragma once
// The parts the family and room table cells share: a plain label of a size
// and colour, the disclosure arrow 16 points in from a cell's right edge,
// and the person or device row (round 48-point picture, title, subtitle, a
// grey trailing text and the arrow).
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

namespace jvfamily {

// A bar item's states.
inline constexpr unsigned kItemEnabled = 0, kItemDisabled = 2;

std::shared_ptr<UILabel> cellLabel(double size, std::uint32_t colour);
// Added to `content` and constrained there.
std::shared_ptr<UIImageView> cellArrowIn(const std::shared_ptr<UIView>& content);

struct PictureRowViews {
    std::shared_ptr<UIImageView> icon;
    std::shared_ptr<UILabel> title, subtitle, trailing;
    std::shared_ptr<UIImageView> arrow;
};
// Added to `content`; the picture is placed, the labels are left to the cell.
PictureRowViews pictureRowIn(const std::shared_ptr<UIView>& content);

} // namespace jvfamily
