#pragma once
// JarvoSmartVolumeTableViewCell: a settings row with a title, a right-hand
// title and a slider across it; the slider's action fires when the user
// lets go of it (touch up inside or outside).
//
//   cell->setValue_action(37, [row](UISlider& s) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/lists/UITableViewCell.h"

class UIImageView;
class UILabel;
class UISlider;

class JarvoSmartVolumeTableViewCell : public UITableViewCell {
    JV_CLASS(JarvoSmartVolumeTableViewCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "volumeCell";
    JarvoSmartVolumeTableViewCell();
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> rightTitleLabel() const { return m_rightTitle; }
    std::shared_ptr<UISlider> slider() const { return m_slider; }
    // Pictures at the slider's two ends (a quiet and a loud speaker for a
    // volume); the slider takes the room between them. Empty names: none.
    std::shared_ptr<UIImageView> minimumImageView() const { return m_minimumImageView; }
    std::shared_ptr<UIImageView> maximumImageView() const { return m_maximumImageView; }
    void setEndImages(const std::string& minimumName, const std::string& maximumName);
    // The value shown and what letting go of the slider runs (replacing the last).
    void setValue_action(double value, std::function<void(UISlider&)> released);
    // The same, and `changing` while the finger moves it.
    void setValue_action(double value, std::function<void(UISlider&)> released, std::function<void(UISlider&)> changing);
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title, m_rightTitle;
    std::shared_ptr<UISlider> m_slider;
    std::shared_ptr<UIImageView> m_minimumImageView, m_maximumImageView;
    std::optional<UIControl::Token> m_released, m_changing;
};
