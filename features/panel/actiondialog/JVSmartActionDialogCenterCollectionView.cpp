#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"

#include "features/panel/actiondialog/JVSmartActionDialogPageCells.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"

JV_REGISTER_CLASS(JVSmartActionDialogCenterCollectionView);

namespace {
const std::string kPlainId = "UICollectionViewCell";
} // namespace

std::shared_ptr<JVSmartActionDialogCenterCollectionView> JVSmartActionDialogCenterCollectionView::make()
{
    auto v = std::make_shared<JVSmartActionDialogCenterCollectionView>();
    v->initView();
    return v;
}

void JVSmartActionDialogCenterCollectionView::initView()
{
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    m_collectionView = std::make_shared<UICollectionView>(CGRect::make(0, 0, 0, 0), layout);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setScrollEnabled(false);
    m_collectionView->registerClass<JVSmartActionDialogSwitchCollectionViewCell>(JVSmartActionDialogSwitchCollectionViewCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogSingleCell>(JVSmartActionDialogSingleCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogNumberSliderCell>(JVSmartActionDialogNumberSliderCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogTimerCell>(JVSmartActionDialogTimerCell::kClassName);
    m_collectionView->registerClass<UICollectionViewCell>(kPlainId);
    m_collectionView->setDataSource(weakFromThis<JVSmartActionDialogCenterCollectionView>());
    m_collectionView->setDelegate(weakFromThis<JVSmartActionDialogCenterCollectionView>());
    addSubview(m_collectionView);
}

void JVSmartActionDialogCenterCollectionView::layoutSubviews()
{
    m_collectionView->setFrame(bounds());
}

void JVSmartActionDialogCenterCollectionView::setModels(const JVSmartActionDialogModelList& models)
{
    m_models = models;
    m_collectionView->reloadData();
}

void JVSmartActionDialogCenterCollectionView::selectIndex(std::int64_t index)
{
    auto models = m_models.lock();
    if (!models || index < 0 || size_t(index) >= models->size())
        return;
    m_collectionView->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(long(index), 0),
        UICollectionViewScrollPositionLeft, true);
}

void JVSmartActionDialogCenterCollectionView::refreshView()
{
    m_collectionView->reloadData();
}

long JVSmartActionDialogCenterCollectionView::collectionView_numberOfItemsInSection(UICollectionView&, long)
{
    auto models = m_models.lock();
    return models ? long(models->size()) : 0;
}

std::optional<CGSize> JVSmartActionDialogCenterCollectionView::collectionView_layout_sizeForItemAtIndexPath(UICollectionView& cv,
    UICollectionViewLayout&, const NSIndexPath&)
{
    return cv.bounds().size;
}

void JVSmartActionDialogCenterCollectionView::collectionView_didSelectItemAtIndexPath(UICollectionView& cv, const NSIndexPath& ip)
{
    cv.deselectItemAtIndexPath_animated(ip, true);
}

void JVSmartActionDialogCenterCollectionView::collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&,
    UICollectionViewCell& cell, const NSIndexPath&)
{
    if (auto number = dynamic_cast<JVSmartActionDialogNumberSliderCell*>(&cell))
        number->showTips();
}

std::shared_ptr<UICollectionViewCell> JVSmartActionDialogCenterCollectionView::collectionView_cellForItemAtIndexPath(
    UICollectionView& cv, const NSIndexPath& ip)
{
    auto models = m_models.lock();
    const std::int64_t page = ip.item();
    JVSmartActionDialogModelPtr model = models && page >= 0 && size_t(page) < models->size() ? (*models)[size_t(page)] : nullptr;
    const auto kind = JVSmartActionDialogPageKindOfModel(model.get());
    auto weak = weakFromThis<JVSmartActionDialogCenterCollectionView>();
    using K = JVSmartActionDialogPageKind;
    if (kind == K::Switch) {
        auto cell = std::dynamic_pointer_cast<JVSmartActionDialogSwitchCollectionViewCell>(
            cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVSmartActionDialogSwitchCollectionViewCell::kClassName, ip));
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogSwitchModelProtocol>(model));
            cell->setCallback([weak, page](const Value& e) {
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogDidChangeSwitchOn())
                    d->dialogDidChangeSwitchOn_inPageIndex(e["isOn"].boolValue(), page);
            });
            return cell;
        }
    } else if (kind == K::Selector) {
        auto cell = std::dynamic_pointer_cast<JVSmartActionDialogSingleCell>(
            cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVSmartActionDialogSingleCell::kClassName, ip));
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogSelectorModelProtocol>(model));
            cell->setSelectItemBlock([weak, page](std::int64_t index) {
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogSelectIndex())
                    d->dialogSelectIndex_inPageIndex(index, page);
            });
            return cell;
        }
    } else if (kind == K::Number) {
        // Each number page has a cell of its own, so no page takes over another's slider.
        const std::string id = std::string(JVSmartActionDialogNumberSliderCell::kClassName) + std::to_string(page);
        cv.registerClass<JVSmartActionDialogNumberSliderCell>(id);
        auto cell = std::dynamic_pointer_cast<JVSmartActionDialogNumberSliderCell>(cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(id, ip));
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogNumberModelProtocol>(model));
            cell->setCallback([weak, page](const Value& e) {
                if (e["isChanging"].boolValue())
                    return;
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogSliderWithValue())
                    d->dialogSliderWithValue_inPageIndex(e["value"].doubleValue(), page);
            });
            return cell;
        }
    } else if (kind == K::Timer) {
        auto timer = std::dynamic_pointer_cast<JVSmartActionDialogTimerModelProtocol>(model);
        auto cell = timer && timer->hasSetTimer() ? std::dynamic_pointer_cast<JVSmartActionDialogTimerCell>(
                        cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVSmartActionDialogTimerCell::kClassName, ip))
                                                  : nullptr;
        if (cell) {
            // The block first, so an at-once end of the count is heard.
            cell->setBottomEventBlock([weak, page](const Value&) {
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogTimerClickWithTimer())
                    d->dialogTimerClickWithTimerInPageIndex(page);
            });
            cell->setModel(timer);
            return cell;
        }
    }
    // No page kind, or a kind whose page is not built here: an empty page.
    return cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(kPlainId, ip);
}
