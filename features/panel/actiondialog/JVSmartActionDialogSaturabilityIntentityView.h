#pragma once
// The saturation and intensity page of the paged dialog: a saturation
// slider over an intensity slider, each reporting to its own block. Made
// with a model, it turns the model's saturation sub-model to the drop and
// colour-temperature look (modelType 2). Its cell remembers the last value
// of each slider, so the dialog can report both whenever one moves.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"

class JVSmartActionDialogSaturabilityIntentityView : public UIView, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogSaturabilityIntentityView, UIView)
public:
    using Model = std::shared_ptr<JVDDFSliderColoursSaturabilityModelProtocol>;
    static std::shared_ptr<JVSmartActionDialogSaturabilityIntentityView> silderViewWithModel(const Model& model);

    Model model() const { return m_model; }
    void setModel(const Model& model);
    void setDialogView(const std::shared_ptr<UIView>& view);
    void setSaturabilityCallback(JVSmartActionDialogEventBlock b);
    void setIntentisityCallback(JVSmartActionDialogEventBlock b);
    std::shared_ptr<JVSmartActionDialogNumericSliderView> saturabilitySliderView() const { return m_saturabilitySliderView; }
    std::shared_ptr<JVSmartActionDialogNumericSliderView> intentityView() const { return m_intentityView; }
    void layoutSubviews() override;

private:
    Model m_model;
    std::weak_ptr<UIView> m_dialogView;
    JVSmartActionDialogEventBlock m_saturabilityCallback, m_intentisityCallback;
    std::shared_ptr<JVSmartActionDialogNumericSliderView> m_saturabilitySliderView, m_intentityView;
};

// Made before it has a model, so no sub-model's look is changed.
class JVSmartActionDialogColoursSaturabilityCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogColoursSaturabilityCell, UICollectionViewCell)
public:
    JVSmartActionDialogColoursSaturabilityCell();
    // Also starts the remembered values at the sub-models' start values.
    void setModel(const JVSmartActionDialogSaturabilityIntentityView::Model& model);
    void setSaturabilityCallback(JVSmartActionDialogEventBlock b) { m_view->setSaturabilityCallback(std::move(b)); }
    void setIntensityCallback(JVSmartActionDialogEventBlock b) { m_view->setIntentisityCallback(std::move(b)); }
    double saturabilityValue() const { return m_saturabilityValue; }
    void setSaturabilityValue(double v) { m_saturabilityValue = v; }
    double intentityProgress() const { return m_intentityProgress; }
    void setIntentityProgress(double v) { m_intentityProgress = v; }
    std::shared_ptr<JVSmartActionDialogSaturabilityIntentityView> view() const { return m_view; }
    void layoutSubviews() override;

private:
    std::shared_ptr<JVSmartActionDialogSaturabilityIntentityView> m_view;
    std::weak_ptr<JVDDFSliderColoursSaturabilityModelProtocol> m_model;
    double m_saturabilityValue { 0 }, m_intentityProgress { 0 };
};
