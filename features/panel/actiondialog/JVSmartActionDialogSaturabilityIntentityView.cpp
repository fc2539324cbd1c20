/*
 * Stacks two numeric sliders, splits one model into a sub-model for each, and passes the dialog
 * view and the callbacks on to them. The view must come from silderViewWithModel, because layout
 * and the setters for the dialog view and callbacks use both sliders without a null check. The
 * cell builds the view with no model and fills it through setModel, which also resets the two
 * values it remembers.
 */
#include "features/panel/actiondialog/JVSmartActionDialogSaturabilityIntentityView.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSaturabilityIntentityView);
JV_REGISTER_CLASS(JVSmartActionDialogColoursSaturabilityCell);

std::shared_ptr<JVSmartActionDialogSaturabilityIntentityView> JVSmartActionDialogSaturabilityIntentityView::silderViewWithModel(
    const Model& model)
{
    auto v = std::make_shared<JVSmartActionDialogSaturabilityIntentityView>();
    // Only stores the model at this point, as neither slider exists yet.
    v->setModel(model);
    auto saturation = model ? model->saturabilityModel() : nullptr;
    // The type is set before the slider view is built from this sub-model, so the slider sees it
    // from the start.
    if (saturation)
        saturation->setModelType(2);
    v->m_saturabilitySliderView = JVSmartActionDialogNumericSliderView::sliderViewWithModel(saturation);
    v->m_intentityView = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model ? model->intensityModel() : nullptr);
    v->addSubview(v->m_saturabilitySliderView);
    v->addSubview(v->m_intentityView);
    return v;
}

// The null checks serve the call from the factory. A null model is passed on as null sub-models,
// so the sliders don't keep the former ones.
void JVSmartActionDialogSaturabilityIntentityView::setModel(const Model& model)
{
    m_model = model;
    if (m_saturabilitySliderView)
        m_saturabilitySliderView->setModel(model ? model->saturabilityModel() : nullptr);
    if (m_intentityView)
        m_intentityView->setModel(model ? model->intensityModel() : nullptr);
}

// With lengths scaled 1:1 and a width of 375, both sliders are 365 wide; the first spans 33 to 123
// and the second 123 to 213.
void JVSmartActionDialogSaturabilityIntentityView::layoutSubviews()
{
    const CGRect b = bounds();
    const double side = JV_ScreenAdaptionLength(5), h = JV_ScreenAdaptionLength(90), top = JV_ScreenAdaptionLength(33);
    const double w = std::max(0.0, b.size.width - 2 * side);
    m_saturabilitySliderView->setFrame(CGRect::make(side, top, w, h));
    m_intentityView->setFrame(CGRect::make(side, top + h, w, h));
}

void JVSmartActionDialogSaturabilityIntentityView::setDialogView(const std::shared_ptr<UIView>& view)
{
    m_dialogView = view;
    m_saturabilitySliderView->setDialogView(view);
    m_intentityView->setDialogView(view);
}

void JVSmartActionDialogSaturabilityIntentityView::setSaturabilityCallback(JVSmartActionDialogEventBlock b)
{
    // The copy has to come first, since the next line moves the block away.
    m_saturabilityCallback = b;
    m_saturabilitySliderView->setCallback(std::move(b));
}

void JVSmartActionDialogSaturabilityIntentityView::setIntentisityCallback(JVSmartActionDialogEventBlock b)
{
    m_intentisityCallback = b;
    m_intentityView->setCallback(std::move(b));
}

JVSmartActionDialogColoursSaturabilityCell::JVSmartActionDialogColoursSaturabilityCell()
    : m_view(JVSmartActionDialogSaturabilityIntentityView::silderViewWithModel(nullptr))
{
    contentView()->addSubview(m_view);
}

void JVSmartActionDialogColoursSaturabilityCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_view->setFrame(contentView()->bounds());
}

// A missing sub-model starts its value at 0. Values set earlier through the cell's setters are
// overwritten, so a reused cell doesn't carry over those of its former model.
void JVSmartActionDialogColoursSaturabilityCell::setModel(const JVSmartActionDialogSaturabilityIntentityView::Model& model)
{
    m_model = model;
    m_view->setModel(model);
    auto saturation = model ? model->saturabilityModel() : nullptr;
    auto intensity = model ? model->intensityModel() : nullptr;
    m_saturabilityValue = saturation ? saturation->dialogStartValue() : 0;
    m_intentityProgress = intensity ? intensity->dialogStartValue() : 0;
}
