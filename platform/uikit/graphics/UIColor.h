#pragma once
// UIColor: an immutable RGBA colour, components 0...1 in sRGB.
//
// Colours are shared objects (std::shared_ptr<UIColor>, may be null like
// the platform's nil); compare them with isEqual() for value equality or by
// pointer for identity.
//
//   auto c = UIColor::colorWithHex(0x2374CC);
//   auto faded = c->colorWithAlphaComponent(0.5);
//
// Thread-safety: immutable, safe to share across threads.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"

class UIColor;
using UIColorPtr = std::shared_ptr<UIColor>;

class UIColor : public NSObject {
    JV_CLASS(UIColor, NSObject)
public:
    UIColor() = default;
    UIColor(double red, double green, double blue, double alpha);

    static UIColorPtr colorWithRed(double red, double green, double blue, double alpha = 1.0);
    static UIColorPtr colorWithWhite(double white, double alpha = 1.0);
    // 0xRRGGBB, opaque.
    static UIColorPtr colorWithHex(std::uint32_t rgb, double alpha = 1.0);
    // "#RRGGBB", "RRGGBB", "#AARRGGBB" or "#RGB"; null for anything else.
    static UIColorPtr colorWithHexString(std::string_view text);

    static UIColorPtr blackColor();
    static UIColorPtr whiteColor();
    static UIColorPtr clearColor();
    static UIColorPtr redColor();
    static UIColorPtr greenColor();
    static UIColorPtr blueColor();
    static UIColorPtr grayColor();
    static UIColorPtr lightGrayColor();
    static UIColorPtr darkGrayColor();
    static UIColorPtr orangeColor();
    static UIColorPtr yellowColor();
    static UIColorPtr systemBlueColor();
    static UIColorPtr labelColor();
    static UIColorPtr placeholderColor();

    UIColorPtr colorWithAlphaComponent(double alpha) const;
    // Mixes towards `other` by `t` (0 gives this colour, 1 the other).
    UIColorPtr interpolatedTo(const UIColor& other, double t) const;

    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    // 0xAARRGGBB with rounded bytes.
    std::uint32_t argb() const;

    bool isEqual(const UIColor& other) const;
    std::string description() const override;

private:
    double m_red { 0 };
    double m_green { 0 };
    double m_blue { 0 };
    double m_alpha { 1 };
};

// Value equality that treats two nulls as equal.
bool UIColorEqual(const UIColorPtr& a, const UIColorPtr& b);
