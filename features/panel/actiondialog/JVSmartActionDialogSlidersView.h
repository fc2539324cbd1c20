#pragma once
// A stack of slider pages, one per model (a numeric slider for a number
// model, a palette for a colour model), 90 scaled points each, scrolling
// when they do not fit. Every report of slider i reaches centerEventBlock
// with "sliderIndex": i added; slider i also carries tag i. The index is
// the model's position in the list, so a caller that leaves a model out
// shifts the later ones up; a model that is neither kind gets no slider.
// Scrolling hides every bubble at once.
//
//   auto page = JVSmartActionDialogSlidersView::slidersViewWithModels({ saturation, intensity });
//   page->setCenterEventBlock([](const Value& e) { e["sliderIndex"].intValue(); });
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialogSliderView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/scroll/UIScrollView.h"

class JVSmartActionDialogSlidersView : public UIView, public UIScrollViewDelegate, public JVActionDialogCenterViewProtocol {
    JV_CLASS(JVSmartActionDialogSlidersView, UIView)
public:
    using Models = std::vector<std::shared_ptr<JVDeviceSliderFuctionModelProtocol>>;
    static std::shared_ptr<JVSmartActionDialogSlidersView> slidersViewWithModels(const Models& models);

    const Models& models() const { return m_models; }
    // An empty list is stored and leaves the sliders there are.
    void setModels(const Models& models);
    const JVSmartActionDialogEventBlock& centerEventBlock() const { return m_centerEventBlock; }
    void setCenterEventBlock(JVSmartActionDialogEventBlock b) { m_centerEventBlock = std::move(b); }
    bool respondsToSetManager() const override { return true; }
    void setManager(std::weak_ptr<JVActionDialogViewManagerProtocol> m) override { m_manager = std::move(m); }
    std::shared_ptr<JVActionDialogViewManagerProtocol> manager() const { return m_manager.lock(); }
    std::shared_ptr<UIView> dialogView() const { return m_dialogView.lock(); }
    void setDialogView(const std::shared_ptr<UIView>& view);
    const std::vector<std::shared_ptr<JVSmartActionDialogSliderView>>& sliderViews() const { return m_sliderViews; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView; }

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void layoutSubviews() override;

private:
    void initView();

    Models m_models;
    JVSmartActionDialogEventBlock m_centerEventBlock;
    std::weak_ptr<JVActionDialogViewManagerProtocol> m_manager;
    std::weak_ptr<UIView> m_dialogView;
    std::shared_ptr<UIScrollView> m_scrollView;
    std::shared_ptr<UIView> m_stackView;
    std::vector<std::shared_ptr<JVSmartActionDialogSliderView>> m_sliderViews;
};

// A cell that hosts a slider stack, for collection views of slider pages.
// Its stack is made on first use from the models the cell has then.
class JVSmartActionDialogSlidersCollectionViewCell : public UICollectionViewCell {
    JV_CLASS(JVSmartActionDialogSlidersCollectionViewCell, UICollectionViewCell)
public:
    JVSmartActionDialogSlidersCollectionViewCell();
    const JVSmartActionDialogSlidersView::Models& models() const { return m_models; }
    void setModels(const JVSmartActionDialogSlidersView::Models& models);
    std::shared_ptr<JVSmartActionDialogSlidersView> view();
    void layoutSubviews() override;

private:
    JVSmartActionDialogSlidersView::Models m_models;
    std::shared_ptr<JVSmartActionDialogSlidersView> m_view;
};
