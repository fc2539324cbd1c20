#pragma once
// Every pixel of an image at once, as `UIImage::pixelAt` reads them one by
// one (straight 0xAARRGGBB, rows top down): for code that walks whole
// pictures, where a call and a surface flush per pixel dominate.

#include <cstdint>
#include <vector>

class UIImage;

std::vector<std::uint32_t> UIImageStraightPixels(const UIImage& image);
