/*
 * Chooses the slider page that fits a model by testing at run time which protocols it implements.
 */
#include "features/panel/actiondialog/JVSmartActionDialogSliderView.h"

#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"

JV_REGISTER_CLASS(JVSmartActionDialogSliderView);

std::shared_ptr<JVSmartActionDialogSliderView> JVSmartActionDialogSliderView::sliderViewWithModel(
    const std::shared_ptr<JVDeviceSliderFuctionModelProtocol>& model)
{
    std::shared_ptr<JVSmartActionDialogSliderView> view;
    // A null model fails both casts, so the result is null and callers must check it.
    if (auto number = std::dynamic_pointer_cast<JVSmartActionDialogNumberModelProtocol>(model))
        view = JVSmartActionDialogNumericSliderView::sliderViewWithModel(number);
    // Not an else: for a model of both kinds this assignment replaces the numeric view, which is
    // then dropped.
    if (auto colours = std::dynamic_pointer_cast<JVSmartActionDialogColoursModelProtocol>(model))
        view = JVSmartActionDialogPaletteSliderView::sliderViewWithModel(colours);
    return view;
}
