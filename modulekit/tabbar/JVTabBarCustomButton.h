#pragma once
// JVTabBarCustomButton: a button a tab module places over its tab (a raised
// centre button, say). The tab bar centres it on the tab's system button,
// moved by jv_centerOffset. With a hit mask only the mask's fully opaque
// pixels take touches, so a round button does not answer in its corners.
//
//   auto add = std::make_shared<JVTabBarCustomButton>(CGRectMake(0, 0, 64, 64));
//   add->setImage(UIImage::imageNamed("tab_add"), UIControlStateNormal);
//   add->setJv_hitMask(UIImage::imageNamed("tab_add"));
//   add->setJv_centerOffset({ 0, -12 });
//   item->setCustomButton(add);
//
// The mask's bitmap is made on the first touch and kept; a new mask needs
// setJv_hitMaskData(std::nullopt) to be read again.
//
// Thread-safety: main thread only.

#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/uikit/controls/UIButton.h"

class JVTabBarCustomButton : public UIButton {
    JV_CLASS(JVTabBarCustomButton, UIButton)
public:
    JVTabBarCustomButton() = default;
    explicit JVTabBarCustomButton(const CGRect& frame) : UIButton(frame) {}

    UIImagePtr jv_hitMask() const { return m_hitMask; }
    void setJv_hitMask(UIImagePtr mask) { m_hitMask = std::move(mask); }
    // Alpha-first premultiplied pixels of the mask; made from jv_hitMask on
    // first read, nullopt without a mask.
    const std::optional<Bytes>& jv_hitMaskData() const;
    void setJv_hitMaskData(std::optional<Bytes> data) { m_hitMaskData = std::move(data); }
    CGPoint jv_centerOffset() const { return m_centerOffset; }
    void setJv_centerOffset(CGPoint offset) { m_centerOffset = offset; }

    // ⌊width⌋ × ⌊height⌋ pixels (points), 4 bytes each, alpha first,
    // premultiplied; nullopt without an image or for an empty one.
    static std::optional<Bytes> bitMapOfImage(const UIImagePtr& image);

    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    UIImagePtr m_hitMask;
    mutable std::optional<Bytes> m_hitMaskData;
    CGPoint m_centerOffset;
};
