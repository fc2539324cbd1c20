#pragma once
// A view drawn as a filled path: its background colour fills the shape
// layer's path instead of its rectangle, so a menu can be any outline.
//
//   auto view = std::make_shared<JVShapeView>();
//   view->shapeLayer()->setPath(outline);
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/view/UIView.h"

class JVShapeView : public UIView {
    JV_CLASS(JVShapeView, UIView)
public:
    explicit JVShapeView(const CGRect& frame = CGRect::zero());

    // The fill colour of the path; the view's own rectangle stays clear.
    void setBackgroundColor(UIColorPtr color) override;
    std::shared_ptr<CAShapeLayer> shapeLayer() const { return m_shapeLayer; }
    void layoutSubviews() override;

private:
    std::shared_ptr<CAShapeLayer> m_shapeLayer;
};
