#include "features/panel/actiondialog/JVSmartActionDialog.h"

#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogNumericSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"
#include "features/panel/actiondialog/JVSmartActionDialogSelectorTableView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSwitchView.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

std::shared_ptr<UIView> bottomFor(const JVSmartActionDialogModelProtocol& model)
{
    if (model.needSureButton())
        return JVSmartActionDialog::bottomBtnsView();
    return JVSmartActionDialog::configBottomArrowView();
}

std::shared_ptr<UIView> centerContainer(const JVSmartActionDialogManager& manager)
{
    auto sheet = manager ? manager->dialogView() : nullptr;
    return sheet ? sheet->centerContentView() : nullptr;
}

void pinEdges(const std::shared_ptr<UIView>& page, const JVSmartActionDialogManager& manager)
{
    if (auto area = centerContainer(manager))
        page->mas_remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(area); });
}

template<class P, class T> std::shared_ptr<P> as(const std::shared_ptr<T>& p) { return std::dynamic_pointer_cast<P>(p); }

} // namespace

JVSmartActionDialogManager JVSmartActionDialog::showDialogWithModel(const JVSmartActionDialogModelPtr& model,
    const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate)
{
    const auto kind = JVSmartActionDialogPageKindOfModel(model.get(), delegate.get());
    if (!kind)
        return nullptr;
    using K = JVSmartActionDialogPageKind;
    switch (*kind) {
    case K::Switch:
        return showSwitchDialogWithModel(as<JVSmartActionDialogSwitchModelProtocol>(model), as<JVSmartActionDialogSwitchDelegate>(delegate));
    case K::Selector:
        return showSelectorDialogWithModel(as<JVSmartActionDialogSelectorModelProtocol>(model), delegate);
    case K::Number:
        return showSliderNumberDialogWithModel(as<JVSmartActionDialogNumberModelProtocol>(model), as<JVDFNumberSliderEventDelegate>(delegate));
    case K::Colours:
    case K::SaturabilityIntensity:
    case K::ColoursSaturabilityIntensity:
    case K::Timer:
        // These pages are not built yet: nothing is shown.
        return nullptr;
    }
    return nullptr;
}

JVSmartActionDialogManager JVSmartActionDialog::showDialogWithModels(std::vector<JVSmartActionDialogModelPtr> models,
    const std::shared_ptr<JVDFCompleteDialogEventDelegate>& delegate)
{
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
    top->setClickBlock([delegate, arrow, weakCenter = std::weak_ptr<JVSmartActionDialogCenterCollectionView>(center)](
                           std::int64_t index, const JVSmartActionDialogModelPtr& model) {
        if (delegate && delegate->respondsToDialogDidClickTopPageIndex())
            delegate->dialogDidClickTopPageIndex(index);
        if (auto c = weakCenter.lock())
            c->selectIndex(index);
        arrow->setHidden(dynamic_cast<const JVSmartActionDialogTimerModelProtocol*>(model.get()) != nullptr);
    });
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSwitchDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSwitchModelProtocol>& model,
    const std::shared_ptr<JVSmartActionDialogSwitchDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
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
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    pinEdges(page, manager);
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSelectorDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogSelectorModelProtocol>& model,
    const std::shared_ptr<JVSmartActionDialogEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSelectorDialogWithModel(model, [delegate](std::int64_t index) {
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
    page->setSelectItemBlock([callback = std::move(callback)](std::int64_t index) {
        if (callback)
            callback(index);
    });
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    pinEdges(page, manager);
    return manager;
}

JVSmartActionDialogManager JVSmartActionDialog::showSliderNumberDialogWithModel(
    const std::shared_ptr<JVSmartActionDialogNumberModelProtocol>& model,
    const std::shared_ptr<JVDFNumberSliderEventDelegate>& delegate)
{
    if (!model || !delegate)
        return nullptr;
    return showSliderNumberDialogWithModel(model, [delegate](const Value& e) {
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
    page->setCallback([callback = std::move(callback)](const Value& e) {
        if (callback)
            callback(e);
    });
    auto manager = showSimpleDialogWithTitle(model->dialogTitle(), page, bottomFor(*model));
    if (auto area = centerContainer(manager)) {
        page->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().right().width().equalTo(area);
            make.height().equalTo(JV_ScreenAdaptionLength(90));
            make.top().equalTo(area).offset(JV_ScreenAdaptionLength(80));
        });
    }
    if (manager) {
        page->setDialogView(manager->dialogView());
        page->showTips();
    }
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
    v->setBottomViewHeight(JV_ScreenAdaptionLength(40));
    return v;
}

std::shared_ptr<JVSmartActionDialogButtonsButtonView> JVSmartActionDialog::bottomBtnsView()
{
    auto v = JVSmartActionDialogButtonsButtonView::make();
    v->setBottomViewHeight(JV_ScreenAdaptionLength(56));
    return v;
}

JVSmartActionDialogManager JVSmartActionDialog::showSimpleDialogWithTitle(const std::string& title,
    const std::shared_ptr<UIView>& centerView, const std::shared_ptr<UIView>& bottomView, double dialogHeight)
{
    return JVActionDialog::showActionDialogWithTopView(configSimpleLabelWithText(title), centerView, bottomView, dialogHeight);
}

JVSmartActionDialogManager JVSmartActionDialog::showSimpleDialogWithTitle(const std::string& title,
    const std::shared_ptr<UIView>& centerView, const std::shared_ptr<UIView>& bottomView)
{
    return showSimpleDialogWithTitle(title, centerView, bottomView, JV_ScreenAdaptionLength(338));
}
