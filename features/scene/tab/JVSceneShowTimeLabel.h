#pragma once
// JVSceneShowTimeLabel: a rounded caption bubble with a small triangle
// under it pointing down at what it explains (the triangle can be moved
// sideways from the centre). An empty caption hides the triangle.
//
//   auto tip = std::make_shared<JVSceneShowTimeLabel>(nullptr);  // black at 60 %
//   tip->setText("Runs at 07:30");
//   tip->setFrame(CGRect::make(x, y, tip->minContentWidthInOneLine() + 24, 38));
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIView.h"

class UILabel;

// The downward triangle, filled with its colour (black at 60 % without one).
class JVSceneShowTimeLabelTriangleVeiw : public UIView {
public:
    explicit JVSceneShowTimeLabelTriangleVeiw(UIColorPtr color);
    const UIColorPtr& initialBackgroundColor() const { return m_color; }
    void drawRect(const CGRect& rect) override;

private:
    UIColorPtr m_color;
};

class JVSceneShowTimeLabel : public UIView {
public:
    static constexpr double kTriangleWidth = 12;
    static constexpr double kTriangleHeight = 8;

    // nullptr: black at 60 %.
    explicit JVSceneShowTimeLabel(UIColorPtr backgroundColor);

    void setText(const std::string& text);
    std::string text() const;
    void setFont(UIFontPtr font);
    UIFontPtr font() const;
    void setTextColor(UIColorPtr color);
    UIColorPtr textColor() const;
    // Sideways from the caption's centre.
    void setTriangleOffset(double offset);
    double triangleOffset() const { return m_triangleOffset; }
    // A new triangle in that colour; the caption takes it too.
    void setBackgroundColor(UIColorPtr color) override;
    const UIColorPtr& initialBackgroundColor() const { return m_initialColor; }

    // The caption's width on one line; 0 without text.
    double minContentWidthInOneLine() const;

    const std::shared_ptr<UILabel>& contentLabel() const { return m_content; }
    const std::shared_ptr<JVSceneShowTimeLabelTriangleVeiw>& triangleView() const { return m_triangle; }

    void layoutSubviews() override;

private:
    void addTriangle(UIColorPtr color);

    std::shared_ptr<UILabel> m_content;
    std::shared_ptr<JVSceneShowTimeLabelTriangleVeiw> m_triangle;
    UIColorPtr m_initialColor;
    double m_triangleOffset { 0 };
};
