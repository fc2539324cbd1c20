/*
 * Shows a value dialog as a horizontal row of full-size pages, one cell per model, and passes each
 * control's change to the delegate with the index of its page. Setting the models reloads the
 * collection view, which asks back for the count, the size and the cells; the cell method picks a
 * cell class by page kind, gives it the model and installs its callbacks. Those callbacks hold
 * this view weakly and ask whether the delegate responds to an event before sending it. Controls
 * that report several values use the cell itself as the store for the latest ones.
 */
#include "features/panel/actiondialog/JVSmartActionDialogCenterCollectionView.h"

#include <cmath>

#include "features/panel/actiondialog/JVSmartActionDialogColoursSaturabilityIntensitySliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageCells.h"
#include "features/panel/actiondialog/JVSmartActionDialogPaletteSliderView.h"
#include "features/panel/actiondialog/JVSmartActionDialogSaturabilityIntentityView.h"
#include "features/panel/actiondialog/JVSmartActionDialogTimerSetView.h"
#include "features/panel/actiondialog/JVSmartActionDialogPageKind.h"

JV_REGISTER_CLASS(JVSmartActionDialogCenterCollectionView);

namespace {
const std::string kPlainId = "UICollectionViewCell";

// Fetches a reusable cell under the class's own name, so that class must have been registered
// under kClassName in initView. The result is null if the cell has another type, and the caller
// then falls through to the plain page.
template<class Cell> std::shared_ptr<Cell> dequeue(UICollectionView& cv, const NSIndexPath& ip)
{
    return std::dynamic_pointer_cast<Cell>(cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(Cell::kClassName, ip));
}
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
    // The zero frame is a placeholder until layoutSubviews sets the real one.
    m_collectionView = std::make_shared<UICollectionView>(CGRect::make(0, 0, 0, 0), layout);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setBackgroundColor(UIColor::clearColor());
    m_collectionView->setPagingEnabled(true);
    // Drags do nothing with scrolling off, while the programmatic scroll in selectIndex still
    // works.
    m_collectionView->setScrollEnabled(false);
    // The identifiers here must match those used when dequeuing. Number cells are also registered
    // later, under one identifier per page.
    m_collectionView->registerClass<JVSmartActionDialogSwitchCollectionViewCell>(JVSmartActionDialogSwitchCollectionViewCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogSingleCell>(JVSmartActionDialogSingleCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogNumberSliderCell>(JVSmartActionDialogNumberSliderCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogColoursSliderCell>(JVSmartActionDialogColoursSliderCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogColoursSaturabilityCell>(JVSmartActionDialogColoursSaturabilityCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogColoursSaturabilityIntensityCell>(
        JVSmartActionDialogColoursSaturabilityIntensityCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogTimerCell>(JVSmartActionDialogTimerCell::kClassName);
    m_collectionView->registerClass<JVSmartActionDialogTimerSetCell>(JVSmartActionDialogTimerSetCell::kClassName);
    m_collectionView->registerClass<UICollectionViewCell>(kPlainId);
    // This view owns the collection view, so the references back are weak to avoid a cycle. They
    // need an existing shared owner, which is why make() constructs the view before calling
    // initView.
    m_collectionView->setDataSource(weakFromThis<JVSmartActionDialogCenterCollectionView>());
    m_collectionView->setDelegate(weakFromThis<JVSmartActionDialogCenterCollectionView>());
    addSubview(m_collectionView);
}

void JVSmartActionDialogCenterCollectionView::layoutSubviews()
{
    // The size callback returns the collection view's bounds, so this frame also sets the size of
    // a page.
    m_collectionView->setFrame(bounds());
}

void JVSmartActionDialogCenterCollectionView::setModels(const JVSmartActionDialogModelList& models)
{
    // Only a weak reference is kept. Once the last owner lets the list go, the item count becomes
    // 0 and selectIndex returns early.
    m_models = models;
    m_collectionView->reloadData();
}

void JVSmartActionDialogCenterCollectionView::selectIndex(std::int64_t index)
{
    auto models = m_models.lock();
    // With three models, 0 to 2 pass, while -1 and 3 leave the current page in place.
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
    // A tap on a page is not a choice, so the selection it leaves is cleared at once.
    cv.deselectItemAtIndexPath_animated(ip, true);
}

void JVSmartActionDialogCenterCollectionView::collectionView_willDisplayCell_forItemAtIndexPath(UICollectionView&,
    UICollectionViewCell& cell, const NSIndexPath&)
{
    // Tips start when a page is about to appear rather than when its cell is built. Cells of other
    // classes pass through untouched.
    if (auto number = dynamic_cast<JVSmartActionDialogNumberSliderCell*>(&cell))
        number->showTips();
    else if (auto colours = dynamic_cast<JVSmartActionDialogColoursSliderCell*>(&cell))
        colours->showTips();
}

std::shared_ptr<UICollectionViewCell> JVSmartActionDialogCenterCollectionView::collectionView_cellForItemAtIndexPath(
    UICollectionView& cv, const NSIndexPath& ip)
{
    auto models = m_models.lock();
    const std::int64_t page = ip.item();
    // The whole range test decides between the model and null, so a released list or a stale index
    // gives null, and the kind lookup below is called with that null.
    JVSmartActionDialogModelPtr model = models && page >= 0 && size_t(page) < models->size() ? (*models)[size_t(page)] : nullptr;
    const auto kind = JVSmartActionDialogPageKindOfModel(model.get());
    // The callbacks live in cells, the cells in the collection view, and that in this view. A
    // strong capture would close the circle and keep the dialog alive.
    auto weak = weakFromThis<JVSmartActionDialogCenterCollectionView>();
    using K = JVSmartActionDialogPageKind;
    if (kind == K::Switch) {
        auto cell = std::dynamic_pointer_cast<JVSmartActionDialogSwitchCollectionViewCell>(
            cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVSmartActionDialogSwitchCollectionViewCell::kClassName, ip));
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogSwitchModelProtocol>(model));
            // The page number is captured by value. When the cell is reused for another page, this
            // call replaces the callback, so the number changes along with the model.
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
            // Two indexes travel together: the option inside the page and the page itself. Option
            // 1 on page 2 is reported as (1, 2).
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
        // The identifier is made here, so it has to be registered before the dequeue below. Page 2
        // uses the class name followed by 2, and asking for that page again registers the same
        // class under the same identifier.
        cv.registerClass<JVSmartActionDialogNumberSliderCell>(id);
        auto cell = std::dynamic_pointer_cast<JVSmartActionDialogNumberSliderCell>(cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(id, ip));
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogNumberModelProtocol>(model));
            cell->setCallback([weak, page](const Value& e) {
                // Values sent while the slider is still moving are dropped, so the delegate hears
                // the settled value and not each step of a drag.
                if (e["isChanging"].boolValue())
                    return;
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogSliderWithValue())
                    d->dialogSliderWithValue_inPageIndex(e["value"].doubleValue(), page);
            });
            return cell;
        }
    } else if (kind == K::Colours) {
        auto cell = dequeue<JVSmartActionDialogColoursSliderCell>(cv, ip);
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogColoursModelProtocol>(model));
            cell->setBlock([weak, page](const Value& e) {
                // As on the number page, steps during a drag are dropped. The settled event
                // supplies both the colour and its position, so the two belong together.
                if (e["isChanging"].boolValue())
                    return;
                auto self = weak.lock();
                auto d = self ? self->delegate() : nullptr;
                if (d && d->respondsToDialogSliderWithColor())
                    d->dialogSliderWithColor_andColorProgress_inPageIndex(e["color"].objectAs<UIColor>(), e["value"].doubleValue(), page);
            });
            return cell;
        }
    } else if (kind == K::SaturabilityIntensity) {
        auto cell = dequeue<JVSmartActionDialogColoursSaturabilityCell>(cv, ip);
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVDDFSliderColoursSaturabilityModelProtocol>(model));
            // The cell stores the callbacks made from this closure, so a strong capture would make
            // the cell own itself.
            std::weak_ptr<JVSmartActionDialogColoursSaturabilityCell> weakCell = cell;
            // Each move reports both levels: the one that moved and the other's last.
            auto report = [weak, weakCell, page](bool saturation, const Value& e) {
                auto self = weak.lock();
                auto c = weakCell.lock();
                if (!self || !c)
                    return;
                const double v = e["value"].doubleValue();
                // The moved level is written to the cell before both are read back. With
                // saturation 40 and intensity 70, moving saturation to 55 reports 55 and 70.
                // Unlike the number page, isChanging is not consulted, so events sent during a
                // drag are passed on too.
                if (saturation)
                    c->setSaturabilityValue(v);
                else
                    c->setIntentityProgress(v);
                // The delegate is looked up after the level is stored, so the cell keeps the
                // latest value even when nobody is listening.
                auto d = self->delegate();
                if (d && d->respondsToDialogColoursSaturabilityProgress())
                    d->dialogColoursSaturabilityProgress_IntensityProgress_inPageIndex(c->saturabilityValue(), c->intentityProgress(), page);
            };
            cell->setSaturabilityCallback([report](const Value& e) { report(true, e); });
            cell->setIntensityCallback([report](const Value& e) { report(false, e); });
            return cell;
        }
    } else if (kind == K::ColoursSaturabilityIntensity) {
        auto cell = dequeue<JVSmartActionDialogColoursSaturabilityIntensityCell>(cv, ip);
        if (cell) {
            cell->setModel(std::dynamic_pointer_cast<JVSmartActionDialogSliderColoursSaturabilityIntensityModelProtocol>(model));
            std::weak_ptr<JVSmartActionDialogColoursSaturabilityIntensityCell> weakCell = cell;
            enum Which { Colour, Saturation, Intensity };
            // Each move reports all four: the one that moved and the others' last.
            auto report = [weak, weakCell, page](Which which, const Value& e) {
                auto self = weak.lock();
                auto c = weakCell.lock();
                auto d = self ? self->delegate() : nullptr;
                // Here the check comes before the stores: with no responding delegate the cell's
                // stored values stay as they were.
                if (!c || !d || !d->respondsToDialogColoursSaturabilityWithColor())
                    return;
                const double v = e["value"].doubleValue();
                // A colour event updates two stored values, the position and the colour; the other
                // two kinds update one level each.
                if (which == Colour) {
                    c->setColorProgress(v);
                    c->setColor(e["color"].objectAs<UIColor>());
                } else if (which == Saturation) {
                    c->setSaturabilityValue(v);
                } else {
                    c->setIntensityValue(v);
                }
                const double progress = c->colorProgress();
                // The delegate gets the position as a whole number, cut toward zero: 42.9 becomes
                // 42. NaN and infinity have no integer form and their conversion is undefined, so
                // they become 0.
                const std::int64_t cutProgress = std::isfinite(progress) ? std::int64_t(std::trunc(progress)) : 0;
                d->dialogColoursSaturabilityWithColor_colorProgress_saturabilityValue_intensityValue_inPageIndex(c->color(),
                    cutProgress, c->saturabilityValue(), c->intensityValue(), page);
            };
            cell->setColoursCallback([report](const Value& e) { report(Colour, e); });
            cell->setSaturabilityCallback([report](const Value& e) { report(Saturation, e); });
            cell->setIntensityCallback([report](const Value& e) { report(Intensity, e); });
            return cell;
        }
    } else if (kind == K::Timer) {
        auto timer = std::dynamic_pointer_cast<JVSmartActionDialogTimerModelProtocol>(model);
        // The model's flag picks the cell: a set timer gets the countdown, otherwise the page for
        // choosing a time. A model that fails the cast also takes the second branch, with a null
        // timer.
        if (timer && timer->hasSetTimer()) {
            if (auto cell = dequeue<JVSmartActionDialogTimerCell>(cv, ip)) {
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
        } else if (auto cell = dequeue<JVSmartActionDialogTimerSetCell>(cv, ip)) {
            cell->setModel(timer);
            std::weak_ptr<JVSmartActionDialogTimerSetCell> weakCell = cell;
            // Runs when a time is confirmed. The delegate hears of it first, then the model is
            // updated, then the page is reloaded.
            cell->setClickStartBlock([weak, weakCell, page](double seconds) {
                auto self = weak.lock();
                if (!self)
                    return;
                auto d = self->delegate();
                if (d && d->respondsToDialogTimerClickWithSetTimer())
                    d->dialogTimerClickWithSetTimer_inPageIndex(seconds, page);
                auto c = weakCell.lock();
                // The model is taken from the cell at this moment and not captured. If the cell or
                // its model is gone, the delegate has been told but the page is not switched.
                auto m = c ? c->timerView()->model() : nullptr;
                if (!m)
                    return;
                // Both values must be written before the reload, which runs the cell method again
                // and reads the flag there. A start with 90 seconds leaves the flag true and the
                // timer at 90, so the same page comes back as a countdown cell.
                m->setHasSetTimer(true);
                m->setDialogTimer(seconds);
                // The page turns into the running countdown of the same model.
                self->m_collectionView->reloadItemsAtIndexPaths({ NSIndexPath::indexPathForItem_inSection(long(page), 0) });
            });
            return cell;
        }
    }
    // No page kind: an empty page.
    return cv.dequeueReusableCellWithReuseIdentifier_forIndexPath(kPlainId, ip);
}
