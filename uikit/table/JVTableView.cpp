/*
 * Turns maker blocks into the manager's sections and runs drag reordering. Content calls change
 * the manager's sections first and then tell the table, so the two agree when it asks for rows. A
 * drag starts in jv_gestureBegan, is driven frame by frame by a display link through
 * jv_processEdgeScroll and jv_gestureChange, and finishes in jv_gestureEnd. These steps share the
 * source index, which follows the dragged row, and the snapshot view, which stands in for its
 * hidden cell.
 */
#include "uikit/table/JVTableView.h"

#include <algorithm>
#include <set>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "uikit/core/JVImpactEngine.h"

JV_REGISTER_CLASS(JVTableView);

namespace {
constexpr double kEdgeZone = 150;
constexpr double kEdgeTopSpeed = 20;
} // namespace

// The display link's callback holds the table only weakly, so a running link does not keep the
// table alive; it is stopped here.
JVTableView::~JVTableView()
{
    if (m_edgeScrollTimer)
        m_edgeScrollTimer->invalidate();
}

// Needs a table already owned by a shared_ptr, so the first call cannot come from a constructor.
std::shared_ptr<JVTableViewManager> JVTableView::manager()
{
    if (!m_manager)
        m_manager = JVTableViewManager::initWithTableView(sharedFromThis<UITableView>());
    return m_manager;
}

// Replaces the whole content: the maker is reset before the block runs and the old sections go
// before the new ones are added.
void JVTableView::jv_setup(const MakerBlock& block)
{
    m_maker.reset();
    if (block)
        block(m_maker);
    auto m = manager();
    m->removeAllSections();
    m->addSections(m_maker.install());
    reloadData();
}

void JVTableView::jv_config_bundle(const MakerBlock& block, const std::string& bundleName)
{
    if (block)
        block(m_maker);
    auto m = manager();
    m->setBundleName(bundleName);
    std::vector<std::string> classes;
    for (const auto& [name, cls] : m_maker.cellMap())
        classes.push_back(cls);
    m->registerCells(classes);
}

// Keeps the maker's state and the existing sections, and does not itself call reloadData.
void JVTableView::jv_appendSection(const MakerBlock& block)
{
    if (block)
        block(m_maker);
    manager()->addSections(m_maker.install());
}

void JVTableView::jv_deleteRows(const std::vector<NSIndexPath>& indexPaths)
{
    auto m = manager();
    std::set<long> touched;
    for (const auto& ip : indexPaths) {
        m->deleteItemAtIndexpath(ip);
        touched.insert(ip.section());
    }
    std::set<long> emptied;
    for (long s : touched)
        if (auto section = m->sectionAtIndex(s); section && section->items().empty())
            emptied.insert(s);
    // Erases from the highest index down so the remaining indexes stay valid: with sections 1 and
    // 3 emptied, erasing 1 first would shift 3 to 2.
    for (auto it = emptied.rbegin(); it != emptied.rend(); ++it)
        m->sections().erase(m->sections().begin() + *it);
    beginUpdates();
    deleteSections_withRowAnimation(emptied, UITableViewRowAnimation::Fade);
    // Deleting a section already takes its rows along, so only rows of surviving sections are
    // passed on. Both deletions sit in one update batch and use the indexes from before it.
    std::vector<NSIndexPath> rows;
    for (const auto& ip : indexPaths)
        if (!emptied.contains(ip.section()))
            rows.push_back(ip);
    deleteRowsAtIndexPaths_withRowAnimation(rows, UITableViewRowAnimation::Fade);
    endUpdates();
}

void JVTableView::jv_clear()
{
    manager()->removeAllSections();
    reloadData();
}

// Drag reordering.

void JVTableView::jv_addLongPress()
{
    m_recognizer = std::make_shared<UILongPressGestureRecognizer>();
    m_recognizer->addTarget(sharedFromThis<JVTableView>(), [](JVTableView& self, UIGestureRecognizer& g) { self.jv_longPressRecognizer(g); });
    m_recognizer->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(sharedFromThis<JVTableView>()));
    addGestureRecognizer(m_recognizer);
}

std::optional<bool> JVTableView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    // Only the reordering press consults the start block; other recognizers, or a table without a
    // block, may begin.
    if (&recognizer == m_recognizer.get() && m_shouldStartBlock)
        return m_shouldStartBlock();
    return true;
}

void JVTableView::jv_longPressRecognizer(UIGestureRecognizer& recognizer)
{
    switch (recognizer.state()) {
    case UIGestureRecognizerState::Began:
        jv_gestureBegan(recognizer);
        break;
    case UIGestureRecognizerState::Changed:
        // Nothing to do here: the display link polls the finger each frame, which also covers a
        // finger held still while the table scrolls beneath it.
        break;
    default:
        jv_gestureEnd(recognizer);
        break;
    }
}

void JVTableView::jv_gestureBegan(UIGestureRecognizer& recognizer)
{
    const CGPoint location = recognizer.locationInView(this);
    auto ip = indexPathForRowAtPoint(location);
    // A press outside the rows, or on a row without a cell, lifts nothing: no timer, source index
    // or snapshot is set.
    if (!ip)
        return;
    auto cell = cellForRowAtIndexPath(*ip);
    if (!cell)
        return;
    jv_startEdgeScroll();
    m_sourceIndex = ip;
    m_snapView = customViewWithTargetView(*cell);
    m_snapView->setCenter(cell->center());
    m_snapView->setAlpha(0);
    addSubview(m_snapView);
    auto snap = m_snapView;
    animateWithDuration_animations(0.1, [snap, cell, location] {
        snap->setCenter(CGPointMake(snap->center().x, location.y));
        snap->setTransform(CGAffineTransform::makeScale(1.05, 1.05));
        snap->setAlpha(1);
        cell->setAlpha(0);
    });
    JVImpactEngine::impactWithStyle(1);
}

void JVTableView::jv_gestureChange(UIGestureRecognizer& recognizer)
{
    const CGPoint location = recognizer.locationInView(this);
    auto ip = indexPathForRowAtPoint(location);
    if (m_snapView)
        m_snapView->setCenter(CGPointMake(m_snapView->center().x, location.y));
    if (!m_sourceIndex)
        return;
    // Hidden again on each frame, because after scrolling another cell may be showing the dragged
    // row.
    if (auto cell = cellForRowAtIndexPath(*m_sourceIndex))
        cell->setAlpha(0);
    if (ip && *ip != *m_sourceIndex) {
        // The manager changes before the table animates the move, and the source index then
        // follows the row. Dragging from row 2 over row 3 makes 3 the source, so the next frame
        // sees no difference and does not move it again.
        manager()->replaceItemAtIndexPath_toIndexPath(*m_sourceIndex, *ip);
        moveRowAtIndexPath_toIndexPath(*m_sourceIndex, *ip);
        m_sourceIndex = ip;
        JVImpactEngine::impactWithStyle(0);
    }
}

void JVTableView::jv_gestureEnd(UIGestureRecognizer&)
{
    // Stopped first, so no further frame moves the snapshot or hides the cell again while it
    // settles.
    jv_stopEdgeScroll();
    // Looked up before the source index is reset below; the animation blocks keep this cell and
    // snapshot.
    auto cell = m_sourceIndex ? cellForRowAtIndexPath(*m_sourceIndex) : nullptr;
    auto snap = m_snapView;
    std::weak_ptr<JVTableView> weak = sharedFromThis<JVTableView>();
    animateWithDuration_animations_completion(0.2,
        [snap, cell] {
            if (!snap)
                return;
            if (cell)
                snap->setCenter(cell->center());
            snap->setTransform(CGAffineTransform::identity());
            snap->layer()->setShadowOpacity(0);
        },
        [weak, snap, cell](bool) {
            if (cell)
                cell->setAlpha(1);
            if (snap)
                snap->removeFromSuperview();
            auto self = weak.lock();
            if (!self)
                return;
            // A new drag may have started during the 0.2 seconds; its snapshot must not be dropped
            // by the old one's completion.
            if (self->m_snapView == snap)
                self->m_snapView = nullptr;
            if (self->m_endBlock)
                self->m_endBlock();
        });
    m_sourceIndex.reset();
    JVImpactEngine::impactWithStyle(1);
}

void JVTableView::jv_startEdgeScroll()
{
    // Ends any earlier link, so at most one drives the drag.
    jv_stopEdgeScroll();
    std::weak_ptr<JVTableView> weak = sharedFromThis<JVTableView>();
    m_edgeScrollTimer = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->jv_processEdgeScroll();
    });
    m_edgeScrollTimer->setPaused(false);
}

void JVTableView::jv_stopEdgeScroll()
{
    if (m_edgeScrollTimer)
        m_edgeScrollTimer->invalidate();
    m_edgeScrollTimer = nullptr;
}

// Keeps the snapshot inside the content: 60 points high in 1000 points of content, its centre
// stays between 30 and 970. Without a snapshot the half height counts as 0.
double JVTableView::snapViewYToFitTargetY(double y) const
{
    const double half = m_snapView ? m_snapView->frame().size.height / 2 : 0;
    const double content = contentSize().height;
    return std::min(std::max(y, half), content - half);
}

void JVTableView::jv_processEdgeScroll()
{
    // Brings the snapshot to the finger before its distance from the edges is measured.
    if (m_recognizer)
        jv_gestureChange(*m_recognizer);
    if (!m_snapView)
        return;
    const double O = contentOffset().y;
    const double H = bounds().size.height;
    const double C = contentSize().height;
    const double y = m_snapView->center().y;
    auto moveSnap = [this](double dy) {
        // Shifts the snapshot by the same distance as the scroll, keeping it under the finger,
        // within the content's limits.
        m_snapView->setCenter(CGPointMake(m_snapView->center().x, snapViewYToFitTargetY(m_snapView->center().y + dy)));
    };
    if (y < kEdgeZone) {
        // At the content's top this return also skips the proportional step below, which would
        // otherwise keep pulling the offset below zero. The bottom check does the same at the
        // other end.
        if (O <= 0 || O - 1 < 0)
            return;
        setContentOffset(CGPointMake(contentOffset().x, O - 1));
        moveSnap(-1);
    }
    if (y > C - kEdgeZone) {
        if (O >= C - H || O + 1 > C - H)
            return;
        setContentOffset(CGPointMake(contentOffset().x, O + 1));
        moveSnap(1);
    }
    if (y < O + kEdgeZone) {
        // Speed grows linearly with depth into the zone: at offset 200 the zone ends at 350, so a
        // centre at 275 scrolls (350 - 275) / 150 * 20 = 10 points this frame.
        const double speed = (O + kEdgeZone - y) / kEdgeZone * kEdgeTopSpeed;
        moveSnap(-speed);
        // Reads the offset anew, since the one-point step above may have changed it after O was
        // taken.
        setContentOffset(CGPointMake(contentOffset().x, contentOffset().y - speed));
        return;
    }
    if (y > O + H - kEdgeZone) {
        const double speed = (y - (O + H - kEdgeZone)) / kEdgeZone * kEdgeTopSpeed;
        setContentOffset(CGPointMake(contentOffset().x, contentOffset().y + speed));
        moveSnap(speed);
    }
}

std::shared_ptr<UIView> JVTableView::customViewWithTargetView(UIView& view)
{
    auto image = ViewRenderer::snapshot(view);
    auto snap = std::make_shared<UIImageView>(image);
    snap->setFrame(CGRectMake(0, 0, view.bounds().size.width, view.bounds().size.height));
    // The shadow falls outside the bounds and would be clipped away otherwise.
    snap->layer()->setMasksToBounds(false);
    snap->layer()->setShadowOffset(CGSizeMake(0, 0));
    snap->layer()->setShadowRadius(5);
    snap->layer()->setShadowOpacity(0.3f);
    return snap;
}
