#pragma once
// JVHitTestView: a plain view whose hit test and point-inside answers can
// be replaced by blocks, each given the base class's answer first.
//
//   auto overlay = std::make_shared<JVHitTestView>(bounds);
//   overlay->setJv_hitTestBlock([](CGPoint, const UIEvent*, std::shared_ptr<UIView> found) {
//       return found.get() == overlayBackground ? nullptr : found;   // let touches through the gaps
//   });
//
// Without blocks it behaves exactly like a UIView.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

class JVHitTestView : public UIView {
    JV_CLASS(JVHitTestView, UIView)
public:
    using HitTestBlock = std::function<std::shared_ptr<UIView>(CGPoint point, const UIEvent* event, std::shared_ptr<UIView> found)>;
    using PointInsideBlock = std::function<bool(CGPoint point, const UIEvent* event, bool inside)>;

    JVHitTestView() = default;
    explicit JVHitTestView(const CGRect& frame) : UIView(frame) {}

    const HitTestBlock& jv_hitTestBlock() const { return m_hitTestBlock; }
    void setJv_hitTestBlock(HitTestBlock block) { m_hitTestBlock = std::move(block); }
    const PointInsideBlock& jv_pointInsideBlock() const { return m_pointInsideBlock; }
    void setJv_pointInsideBlock(PointInsideBlock block) { m_pointInsideBlock = std::move(block); }

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    HitTestBlock m_hitTestBlock;
    PointInsideBlock m_pointInsideBlock;
};
