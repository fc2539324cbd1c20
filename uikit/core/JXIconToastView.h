#pragma once
// JXIconToastView: a short-lived toast of a picture over a text, centred
// on a dark rounded box in the view it covers (the icon toast of
// JXProgressUtils). It hides itself after its delay and then runs its
// block; toasts of a view are found and hidden with toastsForView. Only
// its box takes touches: the page around it stays usable while it shows.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class JXIconToastView : public UIView {
    JV_CLASS(JXIconToastView, UIView)
public:
    // The width above which the text goes to the detail label.
    static constexpr double kMainLabelMaxWidth = 250;

    JXIconToastView();

    // Adds the toast over `view` (fading in) and schedules its hiding.
    static std::shared_ptr<JXIconToastView> showOnView(const std::shared_ptr<UIView>& view, const std::string& text,
        UIImagePtr icon, double delay, std::function<void()> block);
    static std::vector<std::shared_ptr<JXIconToastView>> toastsForView(const UIView& view);
    // The text's width in the main label's font within 400 × 30.
    static double measuredWidth(const std::string& text);

    // Fades out (or goes at once), removes itself, then runs the block once.
    void hide(bool animated);

    std::shared_ptr<UILabel> label() const { return m_label; }
    std::shared_ptr<UILabel> detailsLabel() const { return m_detailsLabel; }
    std::shared_ptr<UIImageView> customView() const { return m_imageView; }
    void layoutSubviews() override;
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    std::shared_ptr<UIView> m_box;
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UILabel> m_detailsLabel;
    std::function<void()> m_block;
    bool m_hidden { false };
};
