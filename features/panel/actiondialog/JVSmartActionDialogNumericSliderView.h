#pragma once
// The number page: a slider over the model's range in shown units (raw
// value / 10^scale), minus and plus buttons (or the ends written as text),
// and a bubble over the thumb with the snapped number. While the thumb
// moves it reports {"value": number, "isChanging": true}; on release, a
// tap or a step button it reports {"value": text}. The slider itself moves
// freely; only reports and text are snapped (JVSmartActionDialogNumberValue).
//
//   auto page = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model);
//   page->setCallback([](const Value& e) { ... e["value"].doubleValue() ... });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogNumberValue.h"
#include "features/panel/actiondialog/JVSmartActionDialogSliderView.h"
#include "platform/uikit/controls/UIButton.h"
#include "uikit/controls/JVSlider.h"

class JVSmartActionDialogNumericSliderView : public JVSmartActionDialogSliderView, public JVSliderDelegate {
    JV_CLASS(JVSmartActionDialogNumericSliderView, JVSmartActionDialogSliderView)
public:
    static std::shared_ptr<JVSmartActionDialogNumericSliderView> sliderViewWithModel(
        const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model);

    // Sets the range and start value; the bubble may show them once a
    // later showTips asks, when they changed anything.
    void setModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model) override;
    // Moves the bubble into the sheet's view, or back into this view.
    void setDialogView(const std::shared_ptr<UIView>& view) override;
    void showTips() override;
    void dismissTips() override;
    void refreshView();
    void addOneStep();
    void subOneStep();
    // The track becomes a gradient from white to the colour; nil changes nothing.
    void setGradualChangeColor(const UIColorPtr& color);

    // The cold and warm ends of the colour-temperature track.
    static std::vector<UIColorPtr> coldWarnColor();
    static UIImagePtr gradientFrame(const CGRect& rect);
    // The colours evenly spread left to right over a rect-sized image.
    static UIImagePtr gradientFrame(const CGRect& rect, const std::vector<UIColorPtr>& colors);
    // A gradient the size of the dialog's tracks, its corners rounded.
    static UIImagePtr trackImage(const std::vector<UIColorPtr>& colors);

    void onSliderValueChanged(JVSlider& slider) override;
    void onSlidingComplete(JVSlider& slider) override;
    void layoutSubviews() override;

    std::shared_ptr<JVSlider> slider() const { return m_slider; }
    std::shared_ptr<UIImageView> sliderImageView() const { return m_sliderImageView; }
    std::shared_ptr<UIButton> subButton() const { return m_subButton; }
    std::shared_ptr<UIButton> addButton() const { return m_addButton; }
    std::shared_ptr<UILabel> minValueLabel() const { return m_minValueLabel; }
    std::shared_ptr<UILabel> maxValueLabel() const { return m_maxValueLabel; }
    std::shared_ptr<UIImageView> contentView() const { return m_contentView; }
    std::shared_ptr<UILabel> valueLabel() const { return m_valueLabel; }
    std::shared_ptr<UIImageView> bottomImageView() const { return m_bottomImageView; }
    const JVSmartActionDialogNumberValue& numberValue() const { return m_number; }
    bool isShowTips() const { return m_isShowTips; }

private:
    void initView();
    void setImages();
    void updateValueLabel();
    void configValueLabel();
    void finalReport();
    std::shared_ptr<JVSmartActionDialogNumberModelProtocol> numberModel() const;
    bool hiddenTip() const;

    JVSmartActionDialogNumberValue m_number;
    std::shared_ptr<JVSlider> m_slider;
    std::shared_ptr<UIButton> m_subButton, m_addButton;
    std::shared_ptr<UILabel> m_minValueLabel, m_maxValueLabel;
    std::shared_ptr<UIImageView> m_contentView, m_bottomImageView, m_sliderImageView;
    std::shared_ptr<UILabel> m_valueLabel;
    std::string m_units;
    bool m_isShowTips { false };
    // Only the hide check of the latest bubble update may hide it.
    std::uint64_t m_bubbleGeneration { 0 };
};
