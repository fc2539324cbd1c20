#pragma once
// The colour page: a slider from 0 to 100 over a seven-colour rainbow bar,
// minus and plus buttons that move it by 1, and a colour drop over the
// thumb. Every report carries the position rounded to a whole number and
// the colour read from the bar as drawn at that position:
// {"value", "color", "isChanging": true} while the thumb moves, the same
// without "isChanging" on release, a tap or a button. A model's colour
// block tints the drop only; reports keep the bar's colour.
//
//   auto page = JVSmartActionDialogPaletteSliderView::sliderViewWithModel(model);
//   page->setCallback([](const Value& e) { e["color"].objectAs<UIColor>(); });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogSliderView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "uikit/controls/JVSlider.h"

class JVSmartActionDialogPaletteSliderView : public JVSmartActionDialogSliderView, public JVSliderDelegate {
    JV_CLASS(JVSmartActionDialogPaletteSliderView, JVSmartActionDialogSliderView)
public:
    static std::shared_ptr<JVSmartActionDialogPaletteSliderView> sliderViewWithModel(
        const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model);

    // Puts the thumb at the model's position, even for the same model.
    void setModel(const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model) override;
    // Moves the drop into the sheet's view, or back into this view.
    void setDialogView(const std::shared_ptr<UIView>& view) override;
    void showTips() override;
    void dismissTips() override;
    void addOneStep();
    void subOneStep();
    // Places the drop over position p (0...100) and answers the bar's colour there.
    UIColorPtr colorInProgress(double progress);

    // The seven rainbow stops, left to right.
    static std::vector<UIColorPtr> rainbowColors();
    static UIImagePtr rainbowWithFrame(const CGRect& rect);

    void onSliderValueChanged(JVSlider& slider) override;
    void onSlidingComplete(JVSlider& slider) override;
    void layoutSubviews() override;

    std::shared_ptr<JVSlider> slider() const { return m_slider; }
    std::shared_ptr<UIImageView> sliderImageView() const { return m_sliderImageView; }
    std::shared_ptr<UIButton> subButton() const { return m_subButton; }
    std::shared_ptr<UIButton> addButton() const { return m_addButton; }
    std::shared_ptr<UIImageView> contentView() const { return m_contentView; }

private:
    void initView();
    void setImages();
    void updateValueLabel();
    void configLabelColor();
    void report(bool changing);
    bool hiddenTip() const;

    std::shared_ptr<JVSlider> m_slider;
    std::shared_ptr<UIImageView> m_sliderImageView, m_contentView;
    std::shared_ptr<UIButton> m_subButton, m_addButton;
    // Only the hide check of the latest drop update may hide it.
    std::uint64_t m_dropGeneration { 0 };
};

// The colour page in the paged dialog; made without a model, so the thumb
// sits at 0 until setModel.
class JVSmartActionDialogColoursSliderCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogColoursSliderCell, UICollectionViewCell)
public:
    JVSmartActionDialogColoursSliderCell();
    void setModel(const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model);
    void setBlock(JVSmartActionDialogEventBlock b) { m_sliderView->setCallback(std::move(b)); }
    void showTips() { m_sliderView->showTips(); }
    std::shared_ptr<JVSmartActionDialogPaletteSliderView> sliderView() const { return m_sliderView; }
    void layoutSubviews() override;

private:
    std::weak_ptr<JVSmartActionDialogColoursModelProtocol> m_model;
    std::shared_ptr<JVSmartActionDialogPaletteSliderView> m_sliderView;
};
