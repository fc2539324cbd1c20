/*
 * Lists recognition records by day, loads them page by page and lets the user mark and delete
 * them. The refresh header and footer lead to requestData, whose answer comes back to handleData;
 * that adds the page to m_pager, and the table is drawn from the pager's days. m_edit holds the
 * edit mode and works on the marks of those same records, so the list and the selection share one
 * store. After any change to the records or marks the table, the delete button and the right item
 * have to be brought up to date. The presenter must be set before the view loads, because loading
 * starts the first request.
 */
#include "features/camera/face/screens/JVAIIdentificationRecordViewController.h"

#include <algorithm>

#include "features/camera/face/screens/JVFaceRecordEditItems.h"
#include "features/camera/face/screens/JVFaceRecordLoading.h"
#include "features/camera/face/views/JVAIIdentificationRecordTableViewCell.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/JVNavigationBarRefresh.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshStateHeader.h"

JV_REGISTER_CLASS(JVAIIdentificationRecordViewController);
JV_INSTANCE_VARIABLES(JVAIIdentificationRecordViewController, m_table, m_confirmDelete)

namespace {

constexpr const char* kCell = "cellID";

} // namespace

// The pager gets the rule for its sections: records whose time formats to the same day belong
// together. Two records made at 09:00 and 21:00 on one day share a section; one made the next
// morning starts another.
JVAIIdentificationRecordViewController::JVAIIdentificationRecordViewController()
    : m_pager([](const JVAIIdentificationRecordModel& r) { return jvFaceTime(r.createTime, "yyyy-MM-dd"); })
{
}

// The edit state and the pager are reset before setUpNav, which reads the days to set the right
// item. The refresh comes last, since it needs the table and its header, and it is what loads the
// first page.
void JVAIIdentificationRecordViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_edit.reset();
    m_pager.reset();
    setUpNav();
    setUpTableView();
    addConfirmDeleteBtn();
    if (auto header = jv_refreshHeader(*m_table))
        header->beginRefreshing();
}

JVNavigationBarItemPtr JVAIIdentificationRecordViewController::leftBackItemWhenNormal() const { return jvFaceLeftBackItemWhenNormal(); }

JVNavigationBarItemPtr JVAIIdentificationRecordViewController::rightTitleItemWhenNormal() const
{
    return JVNavigationBarItem::itemWithTitle(jv_localized("edit"));
}

JVNavigationBarItemPtr JVAIIdentificationRecordViewController::leftBackItemWhileEditting() const
{
    return jvFaceLeftBackItemWhileEditting();
}

JVNavigationBarItemPtr JVAIIdentificationRecordViewController::rightTitleItemWhileEditting() const
{
    return jvFaceRightTitleItemWhileEditting();
}

JVNavigationBarItemPtr JVAIIdentificationRecordViewController::rightTitleItemWhileEdittingClicked() const
{
    return jvFaceRightTitleItemWhileEdittingClicked();
}

// Ends with updateRightItemState, so "Edit" starts with the empty-list status and changes when the
// first page brings records.
void JVAIIdentificationRecordViewController::setUpNav()
{
    setJv_topBarBackItem(*this, leftBackItemWhenNormal());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr_record_list_title")).userInteractionEnabled(false);
    }));
    setJv_topBarRightItem(*this, rightTitleItemWhenNormal());
    updateRightItemState();
}

// The table gets no size here; viewDidLayoutSubviews gives it one. The estimated and the real row
// height are both 110, so scroll positions hold while pages are added.
void JVAIIdentificationRecordViewController::setUpTableView()
{
    m_table = std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain);
    m_table->setAccessibilityIdentifier("jarvo_ai_face_record_list");
    m_table->setBackgroundColor(JV_HexColor(0xF0F0F0));
    m_table->setEstimatedRowHeight(110);
    m_table->setRowHeight(110);
    m_table->setDataSource(sharedFromThis<JVAIIdentificationRecordViewController>());
    m_table->setDelegate(sharedFromThis<JVAIIdentificationRecordViewController>());
    std::weak_ptr<JVAIIdentificationRecordViewController> weak = sharedFromThis<JVAIIdentificationRecordViewController>();
    // The controller owns the table, which owns the header and footer, so their blocks hold the
    // controller weakly to avoid a cycle.
    setJv_refreshHeader(*m_table, JVRefreshStateHeader::headerWithRefreshingBlock([weak] {
        if (auto s = weak.lock())
            s->initReload();
    }));
    setJv_refreshFooter(*m_table, JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        if (auto s = weak.lock())
            s->loadMore();
    }));
    view()->addSubview(m_table);
}

// Starts hidden and disabled: edit mode shows the button, and the first mark enables it. The
// layout pass reads its hidden state, so it must exist before the first one.
void JVAIIdentificationRecordViewController::addConfirmDeleteBtn()
{
    m_confirmDelete = std::make_shared<UIButton>();
    m_confirmDelete->setBackgroundColor(JV_HexColor(0xFF4800));
    m_confirmDelete->layer()->setCornerRadius(24);
    m_confirmDelete->setTitle(jv_localized("confirm_delete"), UIControlStateNormal);
    m_confirmDelete->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_confirmDelete->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
    m_confirmDelete->setHidden(true);
    m_confirmDelete->setEnabled(false);
    std::weak_ptr<JVAIIdentificationRecordViewController> weak = sharedFromThis<JVAIIdentificationRecordViewController>();
    m_confirmDelete->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->confirmDeleteBtnClicked();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_confirmDelete);
}

// The table gives up 78 points at the bottom while the delete button shows. In a view 812 high the
// table then ends at 734 and the button covers 740 to 788, which leaves a gap of 6 between them
// and 24 below.
void JVAIIdentificationRecordViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double top = JV_NaviBarHeight();
    double bottom = m_confirmDelete->isHidden() ? 0 : 78;
    m_table->setFrame({ 0, top, b.size.width, std::max(0.0, b.size.height - top - bottom) });
    m_confirmDelete->setFrame({ 24, b.size.height - 24 - 48, b.size.width - 48, 48 });
    // The empty message is the table's footer view and was sized to the table when it was made, so
    // it has to follow when the table changes size.
    if (auto empty = m_table->tableFooterView()) {
        empty->setFrame(m_table->bounds());
        for (const auto& label : empty->subviews())
            label->setCenter({ empty->bounds().size.width / 2, empty->bounds().size.height / 2 });
    }
}

// Uses the table's footer view for the message, so passing null is what removes it. A new view is
// built at each call that shows it, which replaces the former one.
void JVAIIdentificationRecordViewController::showEmptyState(bool show)
{
    if (!show) {
        m_table->setTableFooterView(nullptr);
        return;
    }
    auto empty = std::make_shared<UIView>(m_table->bounds());
    auto label = jvFaceLabel(13, jvFaceSubColor(), jv_localized("ipc_ai_fr_list_person_empty"));
    label->sizeToFit();
    label->setCenter({ empty->bounds().size.width / 2, empty->bounds().size.height / 2 });
    empty->addSubview(label);
    m_table->setTableFooterView(empty);
}

// Starts over from the first page. The pager is reset before requestData because the request takes
// its offset from it; otherwise the reload would continue after the old records.
void JVAIIdentificationRecordViewController::initReload()
{
    if (!jvFaceMayReload(*m_table, m_edit.editing()))
        return;
    m_pager.reset();
    // Drawn at once, so the table does not ask for rows the pager no longer has while the request
    // runs.
    m_table->reloadData();
    requestData();
}

// Asks for the next page without a reset, so the offset continues after the records already held.
// The check gets the edit state as well as the table.
void JVAIIdentificationRecordViewController::loadMore()
{
    if (jvFaceMayLoadMore(*m_table, m_edit.editing()))
        requestData();
}

// Both ways of loading end here; they differ only in the offset the pager has at that moment. The
// answer is delivered to handleData.
void JVAIIdentificationRecordViewController::requestData()
{
    jvFaceRequestRecords(sharedFromThis<JVAIIdentificationRecordViewController>(),
        &JVAIIdentificationRecordViewController::handleData, m_presenter, m_pager.offset(), Pager::kPage, m_table);
}

// Without a size the answer was not usable as a page, and the list, the footer and the right item
// stay as they are.
void JVAIIdentificationRecordViewController::handleData(const Value& answer)
{
    auto size = m_pager.add(answer, m_edit.pageMark());
    if (!size)
        return;
    jvFaceFooterAfterPage(*m_table, Pager::morePagesAfter(*size));
    // Tests all the days and not this page, so an empty page after earlier records does not bring
    // up the empty message.
    showEmptyState(m_pager.days().empty());
    updateRightItemState();
    m_table->reloadData();
}

// Status 2 goes with an empty list and 0 with a filled one. The item is only data for the bar, so
// the navigation controller, if there is one, is told to refresh it.
void JVAIIdentificationRecordViewController::updateRightItemState()
{
    if (auto right = jv_topBarRightItem(*this))
        right->setStatus(m_pager.days().empty() ? 2 : 0);
    if (auto nav = navigationController())
        jv_refreshRightItem(*nav);
}

// Switches edit mode in either direction. The items are chosen before toggle, while editing()
// still gives the mode being left; everything after toggle reads the new mode.
void JVAIIdentificationRecordViewController::editItemClicked()
{
    if (m_edit.editing()) {
        setJv_topBarBackItem(*this, leftBackItemWhenNormal());
        setJv_topBarRightItem(*this, rightTitleItemWhenNormal());
    } else {
        setJv_topBarBackItem(*this, leftBackItemWhileEditting());
        setJv_topBarRightItem(*this, rightTitleItemWhileEditting());
    }
    m_edit.toggle(m_pager.days());
    m_confirmDelete->setHidden(!m_edit.editing());
    // The table's height depends on whether the delete button is hidden, so the change of mode
    // needs a new layout pass.
    view()->setNeedsLayout();
    // toggle is given the days and may change their marks, so the button's state is worked out
    // again from them.
    reloadDeleteBtn();
    // A list emptied while editing leaves nothing to edit: "Edit" comes back disabled.
    if (!m_edit.editing())
        updateRightItemState();
    m_table->reloadData();
}

// One button does both jobs, chosen by the edit state. Marks change in either case, so the delete
// button and the visible rows are refreshed after it.
void JVAIIdentificationRecordViewController::edittingRightBtnClickAction()
{
    if (m_edit.fullSelect())
        unfullSelectAction();
    else
        fullSelectAction();
    reloadDeleteBtn();
    m_table->reloadData();
}

// The title is changed to the opposite action, and the marks are set on the records themselves, so
// rows that are off screen are included.
void JVAIIdentificationRecordViewController::fullSelectAction()
{
    setJv_topBarRightItem(*this, rightTitleItemWhileEdittingClicked());
    m_edit.markEvery(m_pager.days(), true);
}

void JVAIIdentificationRecordViewController::unfullSelectAction()
{
    setJv_topBarRightItem(*this, rightTitleItemWhileEditting());
    m_edit.markEvery(m_pager.days(), false);
}

// Derived from the marks at each call and not counted separately, so it must be called after every
// change of marks or records.
void JVAIIdentificationRecordViewController::reloadDeleteBtn() { m_confirmDelete->setEnabled(m_pager.days().anyMarked()); }

// Does nothing without a marked record or a presenter. The rows stay until the server has
// confirmed; on an error the marks stay too, so the same delete can be sent again.
void JVAIIdentificationRecordViewController::confirmDeleteBtnClicked()
{
    auto gone = m_pager.days().marked();
    if (gone.empty() || !m_presenter)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIIdentificationRecordViewController> weak = sharedFromThis<JVAIIdentificationRecordViewController>();
    m_presenter->deleteRecordWithFaceIDArr(Pager::idsOf(gone),
        [weak, gone](const Value&) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            // The pager goes first, because the three calls after it read the days to draw the
            // rows and set the button and the right item.
            self->m_pager.removed(gone);
            self->m_table->reloadData();
            self->reloadDeleteBtn();
            self->updateRightItemState();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JXProgressUtils::hideHUDForView(self->view(), true);
            JXProgressUtils::showError(error);
        });
}

// While editing, back only ends the edit mode; the page is left by the next tap.
void JVAIIdentificationRecordViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_edit.editing()) {
        editItemClicked();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVAIIdentificationRecordViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    // While editing this is the select-all button. Otherwise it enters edit mode, and an empty
    // list is refused here too, whatever status the item has.
    if (m_edit.editing())
        edittingRightBtnClickAction();
    else if (!m_pager.days().empty())
        editItemClicked();
}

long JVAIIdentificationRecordViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return m_pager.days().countIn(section);
}

std::shared_ptr<UITableViewCell> JVAIIdentificationRecordViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& ip)
{
    // The cast gives null when no cell is waiting for reuse, and a new one is then made under the
    // same identifier.
    auto cell = std::dynamic_pointer_cast<JVAIIdentificationRecordTableViewCell>(table.dequeueReusableCellWithIdentifier(kCell));
    if (!cell)
        cell = std::make_shared<JVAIIdentificationRecordTableViewCell>(UITableViewCellStyle::Default, kCell);
    if (auto record = m_pager.days().at(ip.section(), ip.row()))
        cell->setIdentificationRecordModel(record);
    return cell;
}

std::shared_ptr<UIView> JVAIIdentificationRecordViewController::tableView_viewForHeaderInSection(UITableView& table, long section)
{
    auto header = std::make_shared<UIView>(CGRect { 0, 0, table.bounds().size.width, 42 });
    header->setBackgroundColor(JV_HexColor(0xF0F0F0));
    // The section is checked for range before it is used as an index. One that is out of range
    // gets the plain grey band without a date.
    if (section >= 0 && std::size_t(section) < m_pager.days().days().size()) {
        auto label = jvFaceLabel(13, 0x989898, m_pager.days().days()[std::size_t(section)].day);
        CGSize s = label->sizeThatFits({ table.bounds().size.width - 30, 42 });
        label->setFrame({ 15, (42 - s.height) / 2, std::min(s.width, table.bounds().size.width - 30), s.height });
        header->addSubview(label);
    }
    return header;
}

// The table's own selection is removed at once, because the choice is kept as a mark on the
// record. Outside edit mode a tap has no other effect.
void JVAIIdentificationRecordViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& ip)
{
    table.deselectRowAtIndexPath_animated(ip, true);
    if (!m_edit.editing())
        return;
    auto record = m_pager.days().at(ip.section(), ip.row());
    if (!record)
        return;
    // The mark is flipped first, since both the delete button and the redrawn row read it. Only
    // this row is reloaded, without animation, so the list does not flicker or move.
    JVFaceRecordEditing::flip(*record);
    reloadDeleteBtn();
    table.reloadRowsAtIndexPaths_withRowAnimation({ ip }, UITableViewRowAnimation::None);
}
