/*
 * Builds a column of sliders from a list of models and merges their reports into one event block.
 * setModels replaces the sliders and gives each a callback that stamps its model index before
 * passing the report on. The sheet's view is handed down from both sides, by setModels to new
 * sliders and by setDialogView to present ones, so the two may be called in either order. The cell
 * wraps one such stack and passes its models and bounds through.
 */
#include "features/panel/actiondialog/JVSmartActionDialogSlidersView.h"

#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartActionDialogSlidersView);
JV_REGISTER_CLASS(JVSmartActionDialogSlidersCollectionViewCell);

std::shared_ptr<JVSmartActionDialogSlidersView> JVSmartActionDialogSlidersView::slidersViewWithModels(const Models& models)
{
    auto v = std::make_shared<JVSmartActionDialogSlidersView>();
    // Runs once a shared_ptr owns the view, because weakFromThis needs that owner, and before
    // setModels, which adds sliders to m_stackView.
    v->initView();
    v->setModels(models);
    return v;
}

void JVSmartActionDialogSlidersView::initView()
{
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setDelegate(weakFromThis<JVSmartActionDialogSlidersView>());
    m_scrollView->setBounces(false);
    addSubview(m_scrollView);
    m_stackView = std::make_shared<UIView>();
    m_scrollView->addSubview(m_stackView);
}

void JVSmartActionDialogSlidersView::setModels(const Models& models)
{
    m_models = models;
    if (models.empty())
        return;
    for (auto& old : m_sliderViews)
        old->removeFromSuperview();
    m_sliderViews.clear();
    for (size_t i = 0; i < models.size(); ++i) {
        auto slider = JVSmartActionDialogSliderView::sliderViewWithModel(models[i]);
        if (!slider)
            continue; // neither a number nor a colour: no slider, its index unused
        // The position in the list, not the row: for number, neither, colour the two sliders
        // report 0 and 2 while layoutSubviews puts them in rows 0 and 1.
        const auto index = std::int64_t(i);
        slider->setTag(int(i));
        // The capture is weak because this view owns the slider that owns the callback; a strong
        // one would be a cycle. The event block is looked up at report time, so it may be set
        // after the models.
        slider->setCallback([weak = weakFromThis<JVSmartActionDialogSlidersView>(), index](const Value& report) {
            auto self = weak.lock();
            if (!self || !self->m_centerEventBlock)
                return;
            // The report is const, so the index goes into a copy.
            Value copy = report;
            copy.set("sliderIndex", index);
            self->m_centerEventBlock(copy);
        });
        m_stackView->addSubview(slider);
        m_sliderViews.push_back(slider);
    }
    if (auto dv = dialogView())
        for (auto& s : m_sliderViews)
            s->setDialogView(dv);
    setNeedsLayout();
}

void JVSmartActionDialogSlidersView::layoutSubviews()
{
    const CGRect b = bounds();
    // Two sliders reach 25 points above the page, closer to the title.
    const double lift = m_sliderViews.size() == 2 ? 25 : 0;
    // The height grows by the same lift, so the bottom edge stays put: a page 300 high with two
    // sliders gets a frame from -25 to 300, 325 high.
    m_scrollView->setFrame(CGRect::make(0, -lift, b.size.width, b.size.height + lift));
    const double h = JV_ScreenAdaptionLength(90);
    m_stackView->setFrame(CGRect::make(0, 0, b.size.width, h * double(m_sliderViews.size())));
    for (size_t i = 0; i < m_sliderViews.size(); ++i)
        m_sliderViews[i]->setFrame(CGRect::make(0, h * double(i), b.size.width, h));
    // The content is as wide as the scroll view, so it can scroll vertically but not sideways.
    m_scrollView->setContentSize(m_stackView->frame().size);
}

void JVSmartActionDialogSlidersView::setDialogView(const std::shared_ptr<UIView>& view)
{
    // Kept for sliders that a later setModels makes.
    m_dialogView = view;
    for (auto& s : m_sliderViews)
        s->setDialogView(view);
}

void JVSmartActionDialogSlidersView::scrollViewDidScroll(UIScrollView&)
{
    // A bubble may float in the sheet's view, outside the scrolled content, and would stay behind
    // as its slider moves.
    for (auto& s : m_sliderViews)
        s->dismissTips();
}

JVSmartActionDialogSlidersCollectionViewCell::JVSmartActionDialogSlidersCollectionViewCell()
{
    // m_models is still empty here, so the stack starts without sliders and setModels fills it
    // later.
    view();
}

std::shared_ptr<JVSmartActionDialogSlidersView> JVSmartActionDialogSlidersCollectionViewCell::view()
{
    if (!m_view) {
        m_view = JVSmartActionDialogSlidersView::slidersViewWithModels(m_models);
        contentView()->addSubview(m_view);
    }
    return m_view;
}

void JVSmartActionDialogSlidersCollectionViewCell::setModels(const JVSmartActionDialogSlidersView::Models& models)
{
    m_models = models;
    view()->setModels(models);
}

void JVSmartActionDialogSlidersCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    view()->setFrame(contentView()->bounds());
}
