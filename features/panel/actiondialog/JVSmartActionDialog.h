#pragma once
// The entry points of the data-point value dialog: each builds a bottom
// sheet for one page, shows it at once and returns the sheet's manager
// (null when there is no key window, or when nothing matches). Values come
// back while the user works, through a delegate or a block; picking a value
// never closes the sheet.
//
//   auto manager = JVSmartActionDialog::showDialogWithModel(model, self);   // page from the kind table
//   manager->setDismissCallback([weak] { ... });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVDFCompleteDialogEventDelegate.h"
#include "features/panel/actiondialog/JVSmartActionDialogBottomViews.h"
#include "features/panel/actiondialog/JVSmartActionDialogEventDelegates.h"
#include "features/panel/actiondialog/JVSmartActionDialogModelProtocols.h"
#include "uikit/dialog/JVActionDialog.h"

using JVSmartActionDialogManager = std::shared_ptr<JVActionDialogViewManagerProtocol>;

class JVSmartActionDialog {
public:
    // The page of the first kind that both the model and the delegate adopt.
    static JVSmartActionDialogManager showDialogWithModel(const JVSmartActionDialogModelPtr& model,
        const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate);

    // Tabs over a row of pages, one per model, page i reporting as page i.
    static JVSmartActionDialogManager showDialogWithModels(std::vector<JVSmartActionDialogModelPtr> models,
        const std::shared_ptr<JVDFCompleteDialogEventDelegate>& delegate);

    static JVSmartActionDialogManager showSwitchDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model,
        const std::shared_ptr<JVSmartActionDialogSwitchDelegate>& delegate);
    static JVSmartActionDialogManager showSwitchDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model, std::function<void(bool)> callback);

    // Any dialog delegate; only a selector delegate hears the index.
    static JVSmartActionDialogManager showSelectorDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model,
        const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate);
    static JVSmartActionDialogManager showSelectorDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model, std::function<void(std::int64_t)> callback);

    // The delegate hears the final value only; the block sees every move too.
    static JVSmartActionDialogManager showSliderNumberDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model,
        const std::shared_ptr<JVDFNumberSliderEventDelegate>& delegate);
    static JVSmartActionDialogManager showSliderNumberDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model, JVSmartActionDialogEventBlock callback);

    // Every move reports, the delegate's position cut to an integer.
    static JVSmartActionDialogManager showSliderColoursDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model,
        const std::shared_ptr<JVDFColoursSliderEventDelegate>& delegate);
    static JVSmartActionDialogManager showSliderColoursDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model, JVSmartActionDialogEventBlock callback);

    // Each slider reports to the block of its role, also when the other is missing.
    static JVSmartActionDialogManager showSaturabilityIntensitySliderDialogWithModel(
        const std::shared_ptr<JVDDFSliderColoursSaturabilityModelProtocol>& model,
        const std::shared_ptr<JVDFSaturabilityIntensitySliderEventDelegate>& delegate);
    static JVSmartActionDialogManager showSaturabilityIntensitySliderDialogWithModel(
        const std::shared_ptr<JVDDFSliderColoursSaturabilityModelProtocol>& model, JVSmartActionDialogEventBlock saturabilityCallback,
        JVSmartActionDialogEventBlock intensityCallback);

    // Each slider reports to the block of its role (colour, saturation,
    // intensity), also when a sub-model is missing and the stack closes up.
    // The saturation track shows white to the picked colour.
    static JVSmartActionDialogManager showColoursSaturabilityIntensitySliderDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>& model,
        const std::shared_ptr<JVDFColoursSaturabilityIntensitySliderEventDelegate>& delegate);
    static JVSmartActionDialogManager showColoursSaturabilityIntensitySliderDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>& model,
        JVSmartActionDialogEventBlock coloursCallback, JVSmartActionDialogEventBlock saturabilityCallback,
        JVSmartActionDialogEventBlock intensityCallback);

    // The picked seconds on start; 0 when a running countdown is cancelled or ends.
    static JVSmartActionDialogManager showTimerFunctionDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model,
        const std::shared_ptr<JVDFTimerDialogEventDelegate>& delegate);
    static JVSmartActionDialogManager showTimerFunctionDialogWithModel(
        const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model, std::function<void(double)> callback);

    // Building blocks.
    static std::shared_ptr<JVSmartActionDialogSimpleTitleLabel> configSimpleLabelWithText(const std::string& text);
    static std::shared_ptr<JVSmartActionDialogArrowBottomView> configBottomArrowView();
    static std::shared_ptr<JVSmartActionDialogButtonsButtonView> bottomBtnsView();
    static JVSmartActionDialogManager showSimpleDialogWithTitle(const std::string& title, const std::shared_ptr<UIView>& centerView,
        const std::shared_ptr<UIView>& bottomView, double dialogHeight);
    static JVSmartActionDialogManager showSimpleDialogWithTitle(const std::string& title, const std::shared_ptr<UIView>& centerView,
        const std::shared_ptr<UIView>& bottomView);
};
