#pragma once
// The colour, saturation and intensity page of the paged dialog: a palette
// over a saturation and an intensity slider, each reporting to its own
// block; each slider keeps its own model's look. Its cell remembers the
// last colour, position, saturation and intensity, so the dialog reports
// all four whenever one moves.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"

class JVSmartActionDialogColoursSaturabilityIntensitySliderView : public UIView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogColoursSaturabilityIntensitySliderView, UIView)
public:
    using Model = std::shared_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>;
    static std::shared_ptr<JVSmartActionDialogColoursSaturabilityIntensitySliderView> sliderViewWithModel(const Model& model);

    Model model() const { return m_model; }
    void setModel(const Model& model);
    void setDialogView(const std::shared_ptr<UIView>& view);
    void setColoursCallback(JVSmartActionDialogEventBlock b);
    void setSaturabilityCallback(JVSmartActionDialogEventBlock b);
    void setIntensityCallback(JVSmartActionDialogEventBlock b);
    UIColorPtr colorInProgress(double progress) { return m_coloursView->colorInProgress(progress); }
    std::shared_ptr<JVSmartActionDialogPaletteSliderView> coloursView() const { return m_coloursView; }
    std::shared_ptr<JVSmartActionDialogNumericSliderView> saturabilityView() const { return m_saturabilityView; }
    std::shared_ptr<JVSmartActionDialogNumericSliderView> intensityView() const { return m_intensityView; }
    void layoutSubviews() override;

private:
    Model m_model;
    std::weak_ptr<UIView> m_dialogView;
    JVSmartActionDialogEventBlock m_coloursCallback, m_saturabilityCallback, m_intensityCallback;
    std::shared_ptr<JVSmartActionDialogPaletteSliderView> m_coloursView;
    std::shared_ptr<JVSmartActionDialogNumericSliderView> m_saturabilityView, m_intensityView;
};

class JVSmartActionDialogColoursSaturabilityIntensityCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogColoursSaturabilityIntensityCell, UICollectionViewCell)
public:
    JVSmartActionDialogColoursSaturabilityIntensityCell();
    // Also starts the remembered values from the sub-models, the colour read
    // from the palette at the start position.
    void setModel(const JVSmartActionDialogColoursSaturabilityIntensitySliderView::Model& model);
    void setColoursCallback(JVSmartActionDialogEventBlock b) { m_view->setColoursCallback(std::move(b)); }
    void setSaturabilityCallback(JVSmartActionDialogEventBlock b) { m_view->setSaturabilityCallback(std::move(b)); }
    void setIntensityCallback(JVSmartActionDialogEventBlock b) { m_view->setIntensityCallback(std::move(b)); }
    // The last palette colour; at first the colour at the start position.
    UIColorPtr color();
    void setColor(UIColorPtr c)
    {
        m_color = std::move(c);
        m_colorPending = false;
    }
    double colorProgress() const { return m_colorProgress; }
    void setColorProgress(double v) { m_colorProgress = v; }
    double saturabilityValue() const { return m_saturabilityValue; }
    void setSaturabilityValue(double v) { m_saturabilityValue = v; }
    double intensityValue() const { return m_intensityValue; }
    void setIntensityValue(double v) { m_intensityValue = v; }
    std::shared_ptr<JVSmartActionDialogColoursSaturabilityIntensitySliderView> view() const { return m_view; }
    void layoutSubviews() override;

private:
    void readStartColor();

    std::shared_ptr<JVSmartActionDialogColoursSaturabilityIntensitySliderView> m_view;
    std::weak_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol> m_model;
    UIColorPtr m_color;
    double m_colorProgress { 0 }, m_saturabilityValue { 0 }, m_intensityValue { 0 };
    bool m_colorPending { false };
};
