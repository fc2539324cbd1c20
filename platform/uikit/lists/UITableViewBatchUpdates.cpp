// UITableView: row and section changes, alone or in batches, checked against the data source.
// One of the files that implement UITableView (UITableView.h), one job each.

#include "platform/uikit/lists/UITableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/UITableViewParts.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

void logInvalid(const std::string& what) { std::fprintf(stderr, "UITableView: %s; reloading all rows\n", what.c_str()); }

} // namespace

// Row and section changes.

void UITableView::record(const std::function<void(Update&)>& change)
{
    change(m_update);
    if (m_batchDepth == 0) {
        auto update = std::move(m_update);
        m_update = {};
        applyUpdate(std::move(update));
    }
}

void UITableView::beginUpdates() { ++m_batchDepth; }

void UITableView::endUpdates()
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0) {
        auto update = std::move(m_update);
        m_update = {};
        applyUpdate(std::move(update));
    }
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion)
{
    beginUpdates();
    if (updates)
        updates();
    endUpdates();
    layoutIfNeeded();
    if (completion)
        DispatchQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

void UITableView::insertRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.insertedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::deleteRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.deletedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::reloadRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation)
{
    record([&](Update& u) { u.reloadedRows.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::moveRowAtIndexPath_toIndexPath(const NSIndexPath& from, const NSIndexPath& to)
{
    record([&](Update& u) { u.moves.push_back({ from, to }); });
}

void UITableView::insertSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.insertedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::deleteSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.deletedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::reloadSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation)
{
    record([&](Update& u) { u.reloadedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::applyUpdate(Update u)
{
    // Nothing loaded yet: the next layout reads everything anyway.
    if (m_needsReload)
        return;
    auto ds = dataSource();
    if (!ds) {
        reloadData();
        return;
    }
    closeSwipeActions();
    auto old = std::move(m_sections);
    m_sections.clear();
    long oldCount = long(old.size());
    long newCount = std::max(0L, ds->numberOfSectionsInTableView(*this));
    auto fail = [&](const std::string& why) {
        m_sections = std::move(old);
        logInvalid(why);
        loadData();
        setNeedsLayout();
    };

    // Sections: survivors keep their order around the inserted ones.
    std::vector<long> survivors;
    for (long s = 0; s < oldCount; ++s)
        if (!u.deletedSections.contains(s))
            survivors.push_back(s);
    for (long s : u.insertedSections)
        if (s < 0 || s >= newCount)
            return fail("inserted section " + std::to_string(s) + " is out of range");
    if (long(survivors.size() + u.insertedSections.size()) != newCount)
        return fail("section count " + std::to_string(newCount) + " does not match " + std::to_string(oldCount) + " - "
            + std::to_string(u.deletedSections.size()) + " + " + std::to_string(u.insertedSections.size()));
    std::vector<long> sectionSource(static_cast<std::size_t>(newCount), -1);
    {
        std::size_t next = 0;
        for (long s = 0; s < newCount; ++s)
            if (!u.insertedSections.contains(s))
                sectionSource[std::size_t(s)] = survivors[next++];
    }

    // Rows: where each new row comes from (an old row, or nothing).
    std::map<NSIndexPath, NSIndexPath> fromOld; // new -> old
    std::set<NSIndexPath> moveSources;
    for (auto& [from, to] : u.moves)
        moveSources.insert(from);
    std::vector<Section> fresh(static_cast<std::size_t>(newCount));
    for (long s = 0; s < newCount; ++s) {
        long os = sectionSource[std::size_t(s)];
        auto& sec = fresh[std::size_t(s)];
        sec.rows = std::max(0L, ds->tableView_numberOfRowsInSection(*this, s));
        sec.headerHeight = headerHeightFor(s);
        sec.footerHeight = footerHeightFor(s);
        sec.heights.assign(std::size_t(sec.rows), 0);
        sec.exact.assign(std::size_t(sec.rows), 0);
        if (os < 0 || u.reloadedSections.contains(os))
            continue;
        std::vector<char> fixed(std::size_t(sec.rows), 0);
        for (auto& ip : u.insertedRows)
            if (ip.section() == s) {
                if (ip.row() < 0 || ip.row() >= sec.rows)
                    return fail("inserted row " + ip.description() + " is out of range");
                fixed[std::size_t(ip.row())] = 1;
            }
        for (auto& [from, to] : u.moves)
            if (to.section() == s) {
                if (to.row() < 0 || to.row() >= sec.rows || from.section() < 0 || from.section() >= oldCount
                    || from.row() < 0 || from.row() >= old[std::size_t(from.section())].rows)
                    return fail("move " + from.description() + " -> " + to.description() + " is out of range");
                fixed[std::size_t(to.row())] = 1;
                fromOld[to] = from;
            }
        std::vector<long> rows;
        for (long r = 0; r < old[std::size_t(os)].rows; ++r) {
            NSIndexPath oip { os, r };
            if (!u.deletedRows.contains(oip) && !moveSources.contains(oip))
                rows.push_back(r);
        }
        long fixedCount = long(std::count(fixed.begin(), fixed.end(), 1));
        if (long(rows.size()) + fixedCount != sec.rows)
            return fail("rows in section " + std::to_string(s) + ": " + std::to_string(sec.rows) + " does not match "
                + std::to_string(rows.size()) + " kept + " + std::to_string(fixedCount) + " added");
        std::size_t next = 0;
        for (long r = 0; r < sec.rows; ++r)
            if (!fixed[std::size_t(r)])
                fromOld[{ s, r }] = { os, rows[next++] };
    }

    // A batch asks the known heights again, as an empty batch is the way
    // to make rows take a changed height; estimates carry over until shown.
    m_sections = fresh;
    for (long s = 0; s < newCount; ++s) {
        auto& sec = m_sections[std::size_t(s)];
        for (long r = 0; r < sec.rows; ++r) {
            NSIndexPath ip { s, r };
            auto it = fromOld.find(ip);
            if (it != fromOld.end() && !u.reloadedRows.contains(it->second)) {
                const auto& os = old[std::size_t(it->second.section())];
                bool exact = os.exact[std::size_t(it->second.row())] != 0;
                sec.heights[std::size_t(r)] = exact ? rowHeightFor(ip, true) : os.heights[std::size_t(it->second.row())];
                sec.exact[std::size_t(r)] = exact ? 1 : 0;
                continue;
            }
            std::optional<double> estimate;
            if (auto d = tableDelegate())
                estimate = d->tableView_estimatedHeightForRowAtIndexPath(*this, ip);
            if (!estimate && m_estimatedRowHeight > 0)
                estimate = m_estimatedRowHeight;
            if (estimate && *estimate > 0) {
                sec.heights[std::size_t(r)] = *estimate;
            } else {
                sec.heights[std::size_t(r)] = rowHeightFor(ip, true);
                sec.exact[std::size_t(r)] = 1;
            }
        }
    }

    // Shown cells and the selection follow their rows; the others go.
    std::map<NSIndexPath, NSIndexPath> toNew;
    for (auto& [n, o] : fromOld)
        if (!u.reloadedRows.contains(o))
            toNew[o] = n;
    auto visible = std::move(m_visible);
    m_visible.clear();
    for (auto& [ip, cell] : visible) {
        auto it = toNew.find(ip);
        if (it != toNew.end())
            m_visible[it->second] = cell;
        else
            enqueueCell(ip, cell);
    }
    std::set<NSIndexPath> selected;
    for (auto& ip : m_selected)
        if (auto it = toNew.find(ip); it != toNew.end())
            selected.insert(it->second);
    m_selected = std::move(selected);
    // Headers and footers stay while every section does: changing rows
    // leaves them as they were, and the layout moves them.
    if (!u.insertedSections.empty() || !u.deletedSections.empty() || !u.reloadedSections.empty()) {
        for (auto& [s, v] : m_headers)
            recycleHeaderFooter(v);
        for (auto& [s, v] : m_footers)
            recycleHeaderFooter(v);
        m_headers.clear();
        m_footers.clear();
    }
    for (auto& [ip, cell] : m_visible)
        configureCell(ip, *cell);
    computeGeometry();
    layoutIndex();
    setNeedsLayout();
}
