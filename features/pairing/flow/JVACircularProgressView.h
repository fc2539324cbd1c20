#pragma once
// JVACircularProgressView: a ring that fills clockwise from the top, on a
// white disc, with its progress as a whole percentage in the middle
// ("%.0f%%": 0.505 reads "51%").
//
//   auto ring = std::make_shared<JVACircularProgressView>(CGRect::make(0, 0, 145, 145));
//   ring->setProgressTintColor(theme->primary_button_bg_color());
//   ring->setProgress(0.5);
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVACircularProgressView : public UIView {
    JV_CLASS(JVACircularProgressView, UIView)
public:
    JVACircularProgressView();
    explicit JVACircularProgressView(const CGRect& frame);

    double progress() const { return m_progress; }
    // Clamped to 0...1; the label follows.
    void setProgress(double progress);
    const std::shared_ptr<UILabel>& progressLabel() const { return m_label; }
    void setTrackTintColor(UIColorPtr color);
    void setProgressTintColor(UIColorPtr color);
    void setInnerTintColor(UIColorPtr color);
    // The ring's width as a share of the view's width.
    void setThicknessRatio(double ratio);
    static std::string percentText(double progress);

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

private:
    std::shared_ptr<UILabel> m_label;
    UIColorPtr m_track, m_tint, m_inner;
    double m_progress { 0 };
    double m_thickness { 0.075 };
};
