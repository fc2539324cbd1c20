/*
 * Builds three stacked slider views from one composite model and wraps them in a collection cell
 * that keeps the page's current values. The factory creates the children, and the layout, dialog
 * view and callback setters use them unchecked, so a view must come from sliderViewWithModel.
 * Setting a model on the cell pushes it to the view and resets the remembered values from the
 * sub-models. The start colour may have to wait until the palette bar has a width, so it is
 * fetched through a pending flag.
 */
#include "features/panel/actiondialog/JVSmartActionDialogColoursSaturabilityIntensitySliderView.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogColoursSaturabilityIntensitySliderView);
JV_REGISTER_CLASS(JVSmartActionDialogColoursSaturabilityIntensityCell);

std::shared_ptr<JVSmartActionDialogColoursSaturabilityIntensitySliderView>
JVSmartActionDialogColoursSaturabilityIntensitySliderView::sliderViewWithModel(const Model& model)
{
    auto v = std::make_shared<JVSmartActionDialogColoursSaturabilityIntensitySliderView>();
    v->setModel(model);
    // A null model is accepted and gives each child a null sub-model; the cell's constructor
    // depends on this, as it has no model yet.
    v->m_coloursView = JVSmartActionDialogPaletteSliderView::sliderViewWithModel(model ? model->coloursModel() : nullptr);
    v->m_saturabilityView = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model ? model->saturabilityModel() : nullptr);
    v->m_intensityView = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model ? model->intensityModel() : nullptr);
    v->addSubview(v->m_coloursView);
    v->addSubview(v->m_saturabilityView);
    v->addSubview(v->m_intensityView);
    return v;
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::setModel(const Model& model)
{
    m_model = model;
    if (!m_coloursView)
        return; // still being made: only stored
    m_coloursView->setModel(model ? model->coloursModel() : nullptr);
    m_intensityView->setModel(model ? model->intensityModel() : nullptr);
    m_saturabilityView->setModel(model ? model->saturabilityModel() : nullptr);
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::layoutSubviews()
{
    const CGRect b = bounds();
    // Three equal rows from the top, whatever the height of the bounds: with h at 90 they start at
    // 0, 90 and 180 and need 270 in all.
    const double h = JV_ScreenAdaptionLength(90);
    m_coloursView->setFrame(CGRect::make(0, 0, b.size.width, h));
    m_saturabilityView->setFrame(CGRect::make(0, h, b.size.width, h));
    m_intensityView->setFrame(CGRect::make(0, 2 * h, b.size.width, h));
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::setDialogView(const std::shared_ptr<UIView>& view)
{
    m_dialogView = view;
    m_coloursView->setDialogView(view);
    m_saturabilityView->setDialogView(view);
    m_intensityView->setDialogView(view);
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::setColoursCallback(JVSmartActionDialogEventBlock b)
{
    // The copy is kept before the move, because b may be empty afterwards.
    m_coloursCallback = b;
    m_coloursView->setCallback(std::move(b));
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::setSaturabilityCallback(JVSmartActionDialogEventBlock b)
{
    m_saturabilityCallback = b;
    m_saturabilityView->setCallback(std::move(b));
}

void JVSmartActionDialogColoursSaturabilityIntensitySliderView::setIntensityCallback(JVSmartActionDialogEventBlock b)
{
    m_intensityCallback = b;
    m_intensityView->setCallback(std::move(b));
}

JVSmartActionDialogColoursSaturabilityIntensityCell::JVSmartActionDialogColoursSaturabilityIntensityCell()
    : m_view(JVSmartActionDialogColoursSaturabilityIntensitySliderView::sliderViewWithModel(nullptr))
{
    contentView()->addSubview(m_view);
}

void JVSmartActionDialogColoursSaturabilityIntensityCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_view->setFrame(contentView()->bounds());
}

void JVSmartActionDialogColoursSaturabilityIntensityCell::setModel(
    const JVSmartActionDialogColoursSaturabilityIntensitySliderView::Model& model)
{
    // The cell's own reference is weak; the view's setModel below stores the strong one.
    m_model = model;
    m_view->setModel(model);
    auto colours = model ? model->coloursModel() : nullptr;
    auto saturation = model ? model->saturabilityModel() : nullptr;
    auto intensity = model ? model->intensityModel() : nullptr;
    // Raw start values are kept here, not divided by 10^scale; a missing sub-model counts as 0.
    m_saturabilityValue = saturation ? saturation->dialogStartValue() : 0;
    m_intensityValue = intensity ? intensity->dialogStartValue() : 0;
    m_colorProgress = colours ? colours->originalColorProgress() : 0;
    // Drops the previous model's colour, so a reused cell can't report it while the new one is
    // still pending.
    m_color = nullptr;
    m_colorPending = true;
    readStartColor();
}

UIColorPtr JVSmartActionDialogColoursSaturabilityIntensityCell::color()
{
    // Retries a read that was put off earlier; the result is still null if the bar has no width
    // yet.
    readStartColor();
    return m_color;
}

void JVSmartActionDialogColoursSaturabilityIntensityCell::readStartColor()
{
    // The colour is read from the bar as drawn: a cell not yet given its
    // size reads it when it is first asked for it after its layout.
    if (!m_colorPending)
        return;
    // Brings the bar's frame up to date before its width is tested. With no width the flag stays
    // set, so the next call tries again.
    m_view->layoutIfNeeded();
    if (m_view->coloursView()->sliderImageView()->bounds().size.width <= 0)
        return;
    m_colorPending = false;
    // Uses the position held now, so a setColorProgress call made while the read was pending
    // decides the colour.
    m_color = m_view->colorInProgress(m_colorProgress);
}
