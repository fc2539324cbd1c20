/*
 * Builds the bottom sheets in which a user picks a data-point value, either one page under a title
 * or tabs over a row of pages. The kind lookup picks a page and casts model and delegate for it;
 * the delegate overloads wrap the delegate in a block and hand over to the block overloads. Those
 * create the page, show the sheet and only then constrain the page, because the centre view is
 * reached through the manager that showing returns. Blocks hold the delegate strongly but pages
 * weakly, so a page is not kept alive by its own block.
 */
#include "features/panel/actiondialog/JVSmartActionDialog.h"

#include <cmath>
#include <cstdint>

#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSlidersView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerContentView.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Makes a new bottom view on every call. A caller that must reach the buttons later, as the timer
// sheet does, has to create them itself and keep a handle.
std::shared_ptr<UIView> bottomFor(const JVSmartActionDialogModelProtocol& model)
{
    if (model.needSureButton())
        return JVSmartActionDialog::bottomBtnsView();
    return JVSmartActionDialog::configBottomArrowView();
}

// Null when the sheet was not shown or has no dialog view, so callers may pass an unchecked
// manager and test only the result.
std::shared_ptr<UIView> centerContainer(const JVSmartActionDialogManager& manager)
{
    auto sheet = manager ? manager->dialogView() : nullptr;
    return sheet ? sheet->centerContentView() : nullptr;
}

// Must run after the sheet is shown, since before that there is no centre view to constrain to.
// Remaking replaces the constraints the page was given earlier; with a null manager the page is
// left as it is.
void pinEdges(const std::shared_ptr<UIView>& page, const JVSmartActionDialogManager& manager)
{
    if (auto area = centerContainer(manager))
        page->mas_remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(area); });
}

// Gives null both for a null pointer and for an object that does not adopt P, so the null checks
// in the typed show functions also cover a failed cast.
template<class P, class T> std::shared_ptr<P> as(const std::shared_ptr<T>& p) { return std::dynamic_pointer_cast<P>(p); }

// A one-page sheet under the model's title, the page filling its centre.
template<class Model> JVSmartActionDialogManager showFilling(const Model& model, const std::shared_ptr<UIView>& page)
{
    auto manager = JVSmartActionDialog::showSimpleDialogWithTitle(model.dialogTitle(), page, bottomFor(model));
    pinEdges(page, manager);
    return manager;
}

// A page may report before or without a block.
JVSmartActionDialogEventBlock orNothing(JVSmartActionDialogEventBlock callback)
{
    // Calling an empty std::function throws std::bad_function_call; the test inside the wrapper
    // lets callers pass no block at all.
    return [callback = std::move(callback)](const Value& e) {
        if (callback)
            callback(e);
    };
}

// Stacks a present sub-model's slider with the block of its role; its index
// in the stack, or -1 when the model has none.
std::int64_t addSlider(JVSmartActionDialogSlidersView::Models& list, std::vector<JVSmartActionDialogEventBlock>& roles,
    const JVSmartActionDialogSlidersView::Models::value_type& model, JVSmartActionDialogEventBlock role)
{
    if (!model)
        return -1;
    // Both lists grow together, even when the role is empty, so position i means the same slider
    // in each. With colour and intensity present but saturation missing, colour gets 0, saturation
    // -1 and intensity 1.
    list.push_back(model);
    roles.push_back(std::move(role));
    return std::int64_t(list.size()) - 1;
}

// A position or level as the single-page delegates take it: cut toward
// zero, with NaN and out-of-range values held at 0 and the ends.
std::int64_t cutToInteger(double v)
{
    // Infinities also end here and give 0; only finite values reach the clamp below.
    if (!std::isfinite(v))
        return 0;
    // Converting a double outside the 64-bit range is undefined behaviour, so the limits sit just
    // inside 2^63, about 9.223e18. For example 72.9 gives 72, -3.7 gives -3 and 9.3e18 gives
    // INT64_MAX.
    return v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : std::int64_t(std::trunc(v));
}

// For pages with a single slider: instead of filling the centre, the page becomes a band of fixed
// height at a fixed distance from the top, whatever the height of the sheet. Like pinEdges, it
// needs a sheet that is already shown.
void pinSliderBand(const std::shared_ptr<UIView>& page, const JVSmartActionDialogManager& manager, bool sameWidth)
{
    if (auto area = centerContainer(manager)) {
        page->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().right().equalTo(area);
            if (sameWidth)
                make.width().equalTo(area);
            make.height().equalTo(JV_ScreenAdaptionLength(90));
            make.top().equalTo(area).offset(JV_ScreenAdaptionLength(80));
        });
    }
}

// Events of slider i go to blocks[i]; any other index to nobody.
JVSmartActionDialogEventBlock routeBySliderIndex(std::vector<JVSmartActionDialogEventBlock> blocks)
{
    return [blocks = std::move(blocks)](const Value& e) {
        const auto i = e["sliderIndex"].intValue();
        // The range is tested before the lookup, and the last test skips a role whose caller gave
        // no block. With two sliders stacked, index 1 reaches the second block and index 2 reaches
        // nobody.
        if (i >= 0 && size_t(i) < blocks.size() && blocks[size_t(i)])
            blocks[size_t(i)](e);
    };
}

} // namespace

JVSmartActionDialogManager JVSmartActionDialog::showDialogWithModel(const JVSmartActionDialogModelPtr& model,
    const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate)
{
    // Without a kind that fits both model and delegate no sheet is built, and the caller gets
    // null.
    const auto kind = JVSmartActionDialogPageKindOfModel(model.get(), delegate.get());
    if (!kind)
        return nullptr;
    using K = JVSmartActionDialogPageKind;
    // There is no default label, so compilers that check enum switches can warn when a new kind
    // has no case. Each typed function tests its arguments again, so a cast that fails gives null
    // and no sheet.
    switch (*kind) {
    case K::Switch:
        return showSwitchDialogWithModel(as<JVSmartActionDialogSwitchModelProtocol>(model), as<JVSmartActionDialogSwitchDelegate>(delegate));
    case K::Selector:
        // The delegate goes on without a cast, because the selector overload accepts any dialog
        // delegate and casts it when an index arrives.
        return showSelectorDialogWithModel(as<JVSmartActionDialogSelectorModelProtocol>(model), delegate);
    case K::Number:
        return showSliderNumberDialogWithModel(as<JVSmartActionDialogNumberModelProtocol>(model), as<JVDFNumberSliderEventDelegate>(delegate));
    case K::Colours:
        return showSliderColoursDialogWithModel(as<JVSmartActionDialogColoursModelProtocol>(model),
            as<JVDFColoursSliderEventDelegate>(delegate));
    case K::SaturabilityIntensity:
        return showSaturabilityIntensitySliderDialogWithModel(as<JVDDFSliderColoursSaturabilityModelProtocol>(model),
            as<JVDFSaturabilityIntensitySliderEventDelegate>(delegate));
    case K::ColoursSaturabilityIntensity:
        return showColoursSaturabilityIntensitySliderDialogWithModel(
            as<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>(model),
            as<JVDFColoursSaturabilityIntensitySliderEventDelegate>(delegate));
    case K::Timer:
        return showTimerFunctionDialogWithModel(as<JVSmartActionDialogTimerModelProtocol>(model), as<JVDFTimerDialogEventDelegate>(delegate));
    }
    return nullptr;
}

JVSmartActionDialogManager JVSmartActionDialog::showDialogWithModels(std::vector<JVSmartActionDialogModelPtr> models,
    const std::shared_ptr<JVDFCompleteDialogEventDelegate>& delegate)
{
    // Tabs and pages share one read-only list, which keeps tab i and page i on the same model.
    auto list = std::make_shared<const std::vector<JVSmartActionDialogModelPtr>>(std::move(models));
    auto top = JVSmartActionDialogCollectionTopView::make();
    top->setTopViewHeight(JV_ScreenAdaptionLength(90));
    top->setModels(list);
    auto center = JVSmartActionDialogCenterCollectionView::make();
    center->setModels(list);
    center->setDelegate(delegate);
    auto arrow = JVSmartActionDialogArrowBottomView::initBottomView();
    arrow->setBottomViewHeight(JV_ScreenAdaptionLength(28));
    auto manager = JVActionDialog::showActionDialogWithTopView(top, center, arrow, JV_ScreenAdaptionLength(359));
    if (!manager)
        return nullptr;
    // Runs on a later turn of the main queue, after everything showing the sheet did synchronously
    // to the top view. The weak manager lets the sheet go in the meantime, in which case nothing
    // is styled.
    DispatchQueue::main()->async([weak = std::weak_ptr<JVActionDialogViewManagerProtocol>(manager)] {
        auto m = weak.lock();
        auto t = m ? m->topView() : nullptr;
        if (!t)
            return;
        t->setBackgroundColor(UIColor::whiteColor());
        t->layer()->setShadowOffset({ 0, 1 });
        t->layer()->setShadowRadius(4);
        t->layer()->setShadowOpacity(0.1f);
        t->layer()->setShadowColor(JV_HexColor(0x2B2B2B));
    });
    if (auto area = centerContainer(manager))
        center->mas_remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(area); });
    // The delegate hears of the tap before the pages move to the tapped index. The centre view is
    // held weakly and the arrow strongly, so the arrow can be switched even when the pages are
    // gone.
    top->setClickBlock([delegate, arrow, weakCenter = std::weak_ptr<JVSmartActionDialogCenterCollectionView>(center)](
                           std::int64_t index, const JVSmartActionDialogModelPtr& model) {
        if (delegate && delegate->respondsToDialogDidClickTopPageIndex())
            delegate->dialogDidClickTopPageIndex(index);
        if (auto c = weakCenter.lock())
            c->selectIndex(index);
        // A timer page has no use of the arrow, so it is hidden there and comes back when a tab of
        // another kind is tapped.
        arrow->setHidden(dynamic_cast<const JVSmartActionDialogTimerModelProtocol*>(model.get()) != nullptr);
    });
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSwitchDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model,
    const std::shared_ptr<JVSmartActionDialogSwitchDelegate>& delegate)
{
    // The delegate overloads refuse a missing delegate, while the block overloads show the sheet
    // even with an empty block.
    if (!model || !delegate)
        return nullptr;
    // The block owns a share of the delegate, which therefore lives at least as long as the page
    // keeps the block.
    return showSwitchDialogWithModel(model, [delegate](bool isOn) { delegate->dialogSwitchIsOn(isOn); });
}

JVSmartActionDialogManager JVSmartActionDialog::showSwitchDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model, std::function<void(bool)> callback)
{
    if (!model)
        return nullptr;
    auto page = JVSmartActionDialogSwitchView::make();
    page->setModel(model);
    page->setCenterEventBlock([callback = std::move(callback)](const Value& e) {
        if (callback)
            callback(e["isOn"].boolValue());
    });
    // Model and block are in place before the sheet appears, so the page never shows without them.
    return showFilling(*model, page);
}

JVSmartActionDialogManager JVSmartActionDialog::showSelectorDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model,
    const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSelectorDialogWithModel(model, [delegate](std::int64_t index) {
        // A delegate that is not a selector delegate still gets its sheet, but the picked index
        // then goes nowhere.
        if (auto d = std::dynamic_pointer_cast<JVSmartActionDialogSelectorDelegate>(delegate))
            d->dialogSelectIndex(index);
    });
}

JVSmartActionDialogManager JVSmartActionDialog::showSelectorDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model, std::function<void(std::int64_t)> callback)
{
    if (!model)
        return nullptr;
    auto page = JVSmartActionDialogSelectorTableView::selectorTableViewWithActions(model->dialogOptions());
    page->setModel(model);
    page->setSelectIndex(model->originalSelectIndex());
    // Installed after the starting index is set, so setting that index above cannot be reported to
    // the caller as a pick.
    page->setSelectItemBlock([callback = std::move(callback)](std::int64_t index) {
        if (callback)
            callback(index);
    });
    return showFilling(*model, page);
}

JVSmartActionDialogManager JVSmartActionDialog::showSliderNumberDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model,
    const std::shared_ptr<JVDFNumberSliderEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSliderNumberDialogWithModel(model, [delegate](const Value& e) {
        // Reports made during a drag are dropped here. A drag from 20 over 30 that ends at 45
        // reaches the delegate as 45 alone, while a caller using the block overload gets all of
        // them.
        if (e["isChanging"].boolValue())
            return;
        delegate->dialogSliderWithValue(e["value"].doubleValue());
    });
}

JVSmartActionDialogManager JVSmartActionDialog::showSliderNumberDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model, JVSmartActionDialogEventBlock callback)
{
    if (!model)
        return nullptr;
    auto page = JVSmartActionDialogNumericSliderView::sliderViewWithModel(model);
    page->setCallback(orNothing(std::move(callback)));
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    pinSliderBand(page, manager, true);
    if (manager) {
        // The dialog view is known only once the sheet is up, and the page receives it before its
        // tips are shown.
        page->setDialogView(manager->dialogView());
        page->showTips();
    }
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSliderColoursDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model,
    const std::shared_ptr<JVDFColoursSliderEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSliderColoursDialogWithModel(model, [delegate](const Value& e) {
        // There is no isChanging test as on the number page, so positions in between arrive too;
        // 128.6 is passed on as 128.
        delegate->dialogSliderWithProgress_andColor(cutToInteger(e["value"].doubleValue()), e["color"].objectAs<UIColor>());
    });
}

JVSmartActionDialogManager JVSmartActionDialog::showSliderColoursDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogColoursModelProtocol>& model, JVSmartActionDialogEventBlock callback)
{
    if (!model)
        return nullptr;
    auto page = JVSmartActionDialogPaletteSliderView::sliderViewWithModel(model);
    page->setCallback(orNothing(std::move(callback)));
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    pinSliderBand(page, manager, false);
    // The drop stays inside the page: no dialog view.
    if (manager)
        page->showTips();
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSaturabilityIntensitySliderDialogWithModel(
    const std::shared_ptr<JVDDFSliderColoursSaturabilityModelProtocol>& model,
    const std::shared_ptr<JVDFSaturabilityIntensitySliderEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSaturabilityIntensitySliderDialogWithModel(
        model,
        [delegate](const Value& e) { delegate->dialogSliderSaturabilityWithProgress(cutToInteger(e["value"].doubleValue())); },
        [delegate](const Value& e) { delegate->dialogSliderIntensityWithProgress(cutToInteger(e["value"].doubleValue())); });
}

JVSmartActionDialogManager JVSmartActionDialog::showSaturabilityIntensitySliderDialogWithModel(
    const std::shared_ptr<JVDDFSliderColoursSaturabilityModelProtocol>& model, JVSmartActionDialogEventBlock saturabilityCallback,
    JVSmartActionDialogEventBlock intensityCallback)
{
    if (!model)
        return nullptr;
    JVSmartActionDialogSlidersView::Models list;
    std::vector<JVSmartActionDialogEventBlock> roles;
    // Saturation comes first and intensity second. If the saturation model is missing, intensity
    // moves up to index 0 and its block moves with it, so the routing below stays right.
    addSlider(list, roles, model->saturabilityModel(), std::move(saturabilityCallback));
    addSlider(list, roles, model->intensityModel(), std::move(intensityCallback));
    auto page = JVSmartActionDialogSlidersView::slidersViewWithModels(list);
    page->setCenterEventBlock(routeBySliderIndex(std::move(roles)));
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    if (auto area = centerContainer(manager)) {
        page->mas_remakeConstraints([&](ConstraintMaker& make) {
            // The stack runs from a fixed distance below the top to the bottom of the centre, so
            // its height follows the sheet, unlike the fixed band of a single slider.
            make.left().right().bottom().equalTo(area);
            make.top().equalTo(area).offset(JV_ScreenAdaptionLength(33));
        });
    }
    if (manager)
        page->setDialogView(manager->dialogView());
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>& model,
    const std::shared_ptr<JVDFColoursSaturabilityIntensitySliderEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    // Positions are passed on as doubles here: 128.6 stays 128.6, where the colour sheet and the
    // two-slider sheet cut it to 128.
    return showColoursSaturabilityIntensitySliderDialogWithModel(
        model,
        [delegate](const Value& e) { delegate->dialogSliderWithProgress_andColor(e["value"].doubleValue(), e["color"].objectAs<UIColor>()); },
        [delegate](const Value& e) { delegate->dialogSaturabilitySliderWithProgress(e["value"].doubleValue()); },
        [delegate](const Value& e) { delegate->dialogIntensitySliderWithProgress(e["value"].doubleValue()); });
}

JVSmartActionDialogManager JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>& model,
    JVSmartActionDialogEventBlock coloursCallback, JVSmartActionDialogEventBlock saturabilityCallback,
    JVSmartActionDialogEventBlock intensityCallback)
{
    if (!model)
        return nullptr;
    // Sliders stack in the order colour, saturation, intensity, leaving out
    // missing sub-models; each slider reports to the block of its own role,
    // wherever the gap put it.
    JVSmartActionDialogSlidersView::Models list;
    std::vector<JVSmartActionDialogEventBlock> roles;
    // A box for the colour block. The roles have to be listed while stacking, but the colour block
    // needs the saturation slider, which exists only after the page is made. The box must be
    // filled before any event is routed, as calling it empty would throw.
    auto toColour = std::make_shared<JVSmartActionDialogEventBlock>();
    addSlider(list, roles, model->coloursModel(), [toColour](const Value& e) { (*toColour)(e); });
    // Kept to find the saturation view again among the page's sliders; -1 when the model has none.
    std::int64_t saturationIndex = addSlider(list, roles, model->saturabilityModel(), std::move(saturabilityCallback));
    addSlider(list, roles, model->intensityModel(), std::move(intensityCallback));
    auto page = JVSmartActionDialogSlidersView::slidersViewWithModels(list);

    // The palette, and the saturation slider whose band shows white to the picked colour.
    std::shared_ptr<JVSmartActionDialogNumericSliderView> saturation;
    std::shared_ptr<JVSmartActionDialogPaletteSliderView> palette;
    // The type alone does not tell saturation from another numeric slider, so the tag is compared
    // with the stack position as well: 1 with a colour slider above it, 0 without. The palette is
    // recognised by its type only.
    for (const auto& v : page->sliderViews()) {
        if (auto n = std::dynamic_pointer_cast<JVSmartActionDialogNumericSliderView>(v); n && v->tag() == saturationIndex)
            saturation = n;
        if (auto p = std::dynamic_pointer_cast<JVSmartActionDialogPaletteSliderView>(v))
            palette = p;
    }
    *toColour = [weakS = std::weak_ptr(saturation), coloursCallback = std::move(coloursCallback)](const Value& e) {
        // The track is recoloured before the caller hears of the move. The slider is held weakly
        // because the page stores this block through the routing, and a strong handle would tie
        // the page's own view to it. Without a saturation slider only the caller's block runs.
        if (auto s = weakS.lock())
            s->setGradualChangeColor(e["color"].objectAs<UIColor>());
        if (coloursCallback)
            coloursCallback(e);
    };
    // Connected only now that the colour box is filled.
    page->setCenterEventBlock(routeBySliderIndex(std::move(roles)));
    // Taller than the default sheet, which leaves room for up to three sliders.
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model), JV_ScreenAdaptionLength(366));
    pinEdges(page, manager);
    if (!manager)
        return nullptr;
    page->setDialogView(manager->dialogView());
    // The colour block recolours the track only when the palette reports, so the starting colour
    // has to be applied separately. That takes both sliders: one to supply the colour and one to
    // show it.
    if (palette && saturation) {
        auto colours = model->coloursModel();
        const double start = colours ? colours->originalColorProgress() : 0;
        // Applied 0.1 s later through weak handles, so a sheet closed within that time is neither
        // kept alive nor touched.
        DispatchQueue::main()->after(0.1, [weakS = std::weak_ptr(saturation), weakC = std::weak_ptr(palette), start] {
            auto s = weakS.lock();
            auto c = weakC.lock();
            if (!s || !c)
                return;
            // When the palette has no colour for the starting position, the track keeps the look
            // it has.
            if (auto colour = c->colorInProgress(start))
                s->setGradualChangeColor(colour);
        });
    }
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showTimerFunctionDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model,
    const std::shared_ptr<JVDFTimerDialogEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showTimerFunctionDialogWithModel(model, [delegate](double seconds) { delegate->dialogDidClickWithTimer(seconds); });
}

JVSmartActionDialogManager JVSmartActionDialog::showTimerFunctionDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogTimerModelProtocol>& model, std::function<void(double)> callback)
{
    if (!model)
        return nullptr;
    auto page = JVSmartActionDialogTimerContentView::timerViewWithModel(model);
    JVSmartActionDialogManager manager;
    if (model->needSureButton()) {
        // Made here and not through bottomFor, because the block below needs the buttons by their
        // own type to switch the save button.
        auto buttons = bottomBtnsView();
        page->setCenterEventBlock([weak = std::weak_ptr(buttons)](const Value& e) {
            // Saving is possible only for a time other than zero: a report of 0 disables the
            // button and one of 60 enables it.
            if (auto b = weak.lock())
                b->setSaveButtonEnable(e["timer"].doubleValue() != 0);
        });
        manager = showSimpleDialogWithTitle(model->dialogTitle(), page, buttons);
    } else {
        // Hidden but keeping its height: the sheet's bottom stays empty.
        auto arrow = configBottomArrowView();
        arrow->setHidden(true);
        manager = showSimpleDialogWithTitle(model->dialogTitle(), page, arrow);
    }
    page->setBottomEventBlock([weak = std::weak_ptr(page), model, callback = std::move(callback)](const Value&) {
        if (!callback)
            return;
        auto p = weak.lock();
        // The countdown state is read when the event arrives, not when the sheet was shown. With
        // 300 seconds picked and no countdown the caller gets 300; with one running it gets 0,
        // which means cancelled or ended. A page that is already gone gives 0 too.
        callback(model->hasSetTimer() || !p ? 0.0 : p->timer());
    });
    // Serves both branches above; if no sheet could be shown this does nothing and the null
    // manager is returned.
    pinEdges(page, manager);
    return manager;
}

std::shared_ptr<JVSmartActionDialogSimpleTitleLabel> JVSmartActionDialog::configSimpleLabelWithText(const std::string& text)
{
    auto label = JVSmartActionDialogSimpleTitleLabel::simpleTitleView();
    label->setTopViewHeight(JV_ScreenAdaptionLength(56));
    label->setText(text);
    return label;
}

std::shared_ptr<JVSmartActionDialogArrowBottomView> JVSmartActionDialog::configBottomArrowView()
{
    auto v = JVSmartActionDialogArrowBottomView::initBottomView();
    // Higher than the arrow of the tabbed sheet, which sets its own height and does not use this
    // helper.
    v->setBottomViewHeight(JV_ScreenAdaptionLength(40));
    return v;
}

std::shared_ptr<JVSmartActionDialogButtonsButtonView> JVSmartActionDialog::bottomBtnsView()
{
    auto v = JVSmartActionDialogButtonsButtonView::make();
    v->setBottomViewHeight(JV_ScreenAdaptionLength(56));
    return v;
}

// The single-page sheets all end here, each with a new title label. The tabbed sheet calls
// JVActionDialog directly, because its top view is the row of tabs.
JVSmartActionDialogManager JVSmartActionDialog::showSimpleDialogWithTitle(const std::string& title,
    const std::shared_ptr<UIView>& centerView, const std::shared_ptr<UIView>& bottomView, double dialogHeight)
{
    return JVActionDialog::showActionDialogWithTopView(configSimpleLabelWithText(title), centerView, bottomView, dialogHeight);
}

JVSmartActionDialogManager JVSmartActionDialog::showSimpleDialogWithTitle(const std::string& title,
    const std::shared_ptr<UIView>& centerView, const std::shared_ptr<UIView>& bottomView)
{
    // The default height for single-page sheets; the sheet with colour, saturation and intensity
    // passes a larger one to the overload above.
    return showSimpleDialogWithTitle(title, centerView, bottomView, JV_ScreenAdaptionLength(338));
}
