/*
 * Declares the table together with the two interfaces it asks for content and behaviour. The data
 * source must supply row counts and cells, while its other questions, and all of the delegate's,
 * have defaults, so an implementer overrides just what it needs. Answers about size and count are
 * cached per section in a private record, and the cells, headers and footers on screen are kept in
 * maps keyed by index path or section number. Those keys are positions and not identities, so a
 * row change affects the maps, the selection and the cached geometry together. Scrolling, layout,
 * touches and the cells' own controls come in through overrides and callbacks on the table, and
 * batched edits are gathered in one update record before they are applied.
 */
#pragma once
// UITableView: a vertical list of rows in sections, asked of a data source
// and a delegate (both held weakly). Only the rows in view have cells;
// cells that scroll away go to a reuse pool by identifier and come back
// through dequeueReusableCellWithIdentifier. Layout is lazy: nothing is
// asked until the table lays out (or a query needs its rows).
//
//   table->registerClass<MyCell>("row");
//   table->setDataSource(self);
//   table->setDelegate(self);
//   ...
//   std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
//   {
//       auto cell = t.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
//       cell->textLabel()->setText(names[ip.row()]);
//       return cell;
//   }
//
// Heights are fixed (rowHeight, or the delegate's answer) or, with
// UITableViewAutomaticDimension, measured from the cell (its constraints,
// else sizeThatFits). With an estimated height the table measures rows
// only when they come into view. Row changes (insert, delete, move,
// reload) are checked against the data source's new counts; a mismatch is
// logged and answered with a full reload.
//
// Thread-safety: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/lists/ReusableViewPool.h"
#include "platform/uikit/lists/UISwipeActionsConfiguration.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"
#include "platform/uikit/scroll/UIScrollView.h"

class UITableView;

// Negative, so it cannot be mistaken for a real height although it travels in the same double. It
// is exactly representable, so comparing with == is reliable. Zero is not a substitute for it: 0
// is a real height, that of an invisible row or header.
inline constexpr double UITableViewAutomaticDimension = -1;

enum class UITableViewStyle { Plain, Grouped, InsetGrouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
// The first enumerator is Fade, so a value-initialised animation is Fade and not None. Pass None
// explicitly where no animation is wanted; UITableViewScrollPosition and
// UITableViewCellSeparatorStyle, by contrast, do start with None.
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class UITableViewCellSeparatorStyle { None, SingleLine };

// An unanswered question is told apart from a negative answer by std::optional: nullopt means the
// source has no opinion, while false, 0 or an empty string is an answer. Keep that difference when
// adding a question, or existing sources will start giving answers they never meant.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long tableView_numberOfRowsInSection(UITableView& tableView, long section) = 0;
    virtual std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) = 0;
    // Optional (the platform's default: one section).
    virtual long numberOfSectionsInTableView(UITableView& tableView)
    {
        (void)tableView;
        // One section, so a source for a simple list can implement just the two pure virtual
        // methods. Its index paths then all have section 0.
        return 1;
    }
    virtual std::optional<std::string> tableView_titleForHeaderInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableView_titleForFooterInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    // Three outcomes: true, false and nullopt for no answer. A caller must test has_value() before
    // reading the bool, because `if (answer)` on the optional is also true for an answer of false.
    virtual std::optional<bool> tableView_canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<bool> tableView_canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView& tableView)
    {
        (void)tableView;
        return std::nullopt;
    }
    // Maps a position in the index to a section. The two need not match: an index of 26 letters
    // can serve a table with 5 sections, so several titles may lead to the same section.
    virtual std::optional<long> tableView_sectionForSectionIndexTitle_atIndex(UITableView& tableView, const std::string& title, long index)
    {
        (void)tableView, (void)title, (void)index;
        return std::nullopt;
    }
    // Rows can be swiped to delete (and edited) only when this is answered.
    virtual bool respondsToCommitEditingStyle() const { return false; }
    // Overriding this alone has no effect on what the table offers, because C++ cannot ask whether
    // a virtual method was overridden. Override respondsToCommitEditingStyle() to return true
    // along with it.
    virtual void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& tableView, UITableViewCellEditingStyle style,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)style, (void)indexPath;
    }
    // Rows show reorder controls only when this is answered.
    virtual bool respondsToMoveRow() const { return false; }
    // Goes together with respondsToMoveRow(), which must return true as well. The row's data has
    // to be moved in the source's own storage here, since the table holds no model data to
    // reorder.
    virtual void tableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to)
    {
        (void)tableView, (void)from, (void)to;
    }
};

// Derives from UIScrollViewDelegate so that one object can hear about both scrolling and rows, and
// a weak_ptr to it converts to the weak_ptr a scroll view takes without a cast.
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // nullopt leaves the height to the table's rowHeight, while 0 is an answer and gives a row
    // without height. Returning 0 for rows the delegate does not care about would therefore
    // collapse them.
    virtual std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> tableView_estimatedHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    // Null: none of its own (the title, if any, is shown).
    virtual std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, long section)
    {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)cell, (void)indexPath;
    }
    virtual void tableView_didEndDisplayingCell_forRowAtIndexPath(UITableView& tableView, UITableViewCell& cell,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)cell, (void)indexPath;
    }
    // The view arrives as a plain UIView because the delegate may have supplied one of its own
    // kind. Code that wants a UITableViewHeaderFooterView has to cast dynamically and cope with
    // null.
    virtual void tableView_willDisplayHeaderView_forSection(UITableView& tableView, UIView& view, long section)
    {
        (void)tableView, (void)view, (void)section;
    }
    virtual void tableView_willDisplayFooterView_forSection(UITableView& tableView, UIView& view, long section)
    {
        (void)tableView, (void)view, (void)section;
    }
    virtual std::optional<bool> tableView_shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual void tableView_didHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    virtual void tableView_didUnhighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    // The row to select instead, or nullopt to select nothing; the default
    // keeps the tapped row.
    virtual std::optional<NSIndexPath> tableView_willSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView;
        return indexPath;
    }
    virtual void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    // Here, as with willSelect, the default returns the row itself, unlike the other optional
    // answers, whose default is nullopt. In an override nullopt names no row; it does not mean
    // that the question was left unanswered.
    virtual std::optional<NSIndexPath> tableView_willDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView;
        return indexPath;
    }
    virtual void tableView_didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    virtual std::optional<UITableViewCellEditingStyle> tableView_editingStyleForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    // The accessibility identifier of a row's standard delete button (none unless answered).
    virtual std::optional<std::string> tableView_identifierForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<bool> tableView_shouldIndentWhileEditingRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    // Null: the standard (a delete button for deletable rows on the trailing side).
    virtual std::shared_ptr<UISwipeActionsConfiguration> tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return nullptr;
    }
    virtual std::shared_ptr<UISwipeActionsConfiguration> tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
        return nullptr;
    }
    virtual void tableView_willBeginEditingRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    // The path is optional because the row may no longer have a position when its editing ends,
    // for instance after it was deleted. Check it before dereferencing.
    virtual void tableView_didEndEditingRowAtIndexPath(UITableView& tableView, const std::optional<NSIndexPath>& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    virtual std::optional<NSIndexPath> tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(UITableView& tableView,
        const NSIndexPath& from, const NSIndexPath& proposed)
    {
        (void)tableView, (void)from, (void)proposed;
        return std::nullopt;
    }
    virtual void tableView_accessoryButtonTappedForRowWithIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
};

// Most queries are not const, because asking about rows may first have to load counts and geometry
// from the data source. Do not call them from inside a data source's count methods, where that
// loading may still be under way.
class UITableView : public UIScrollView {
    JV_CLASS(UITableView, UIScrollView)
public:
    UITableView();
    // The style is chosen here and has no public setter, so a table in another style means a new
    // table. Explicit, so that a CGRect does not silently turn into a table.
    explicit UITableView(const CGRect& frame, UITableViewStyle style = UITableViewStyle::Plain);
    ~UITableView() override;

    UITableViewStyle style() const { return m_style; }
    // Turns the weak reference into a strong one for as long as the caller keeps the result. It is
    // null when no source was set or the source has been destroyed, so keep the result in a local
    // and test it once instead of calling this twice.
    std::shared_ptr<UITableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // The caller must keep the source alive elsewhere. Passing a freshly made shared_ptr that
    // nobody else holds leaves an expired reference as soon as the statement ends.
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    // The typed counterpart of the scroll view's delegate, kept separately so that row callbacks
    // can be made without a cast.
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    // Sizes.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    std::shared_ptr<UIView> tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    // Appearance.
    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style);
    UIColorPtr separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(UIColorPtr color);
    // Empty until an inset has been set, which tells an unset inset from one of zero on all sides.
    // The setter takes a plain UIEdgeInsets, so it cannot return the table to the unset state.
    std::optional<UIEdgeInsets> separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const UIEdgeInsets& inset);
    std::shared_ptr<UIView> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Reuse.
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<UITableViewHeaderFooterView>()>;
    void registerCellFactory(std::string identifier, CellFactory factory);
    // Cell must be default-constructible and derive from UITableViewCell, because the lambda's
    // shared_ptr<Cell> is converted to the factory's return type; a class that does not fit fails
    // to compile. registerClass<MyCell>("row") thus stores a factory that makes a new MyCell at
    // each call.
    template<class Cell> void registerClass(std::string identifier)
    {
        // The identifier is taken by value and moved on, so a temporary string is not copied
        // again. The lambda captures nothing, so a stored factory keeps no object alive and can
        // outlive the code that registered it.
        registerCellFactory(std::move(identifier), [] { return std::make_shared<Cell>(); });
    }
    // A class known by name (JV_REGISTER_CLASS); false when it is not a cell class.
    bool registerClass_forCellReuseIdentifier(std::string_view className, std::string identifier);
    void registerHeaderFooterFactory(std::string identifier, HeaderFooterFactory factory);
    template<class View> void registerHeaderFooterClass(std::string identifier)
    {
        registerHeaderFooterFactory(std::move(identifier), [] { return std::make_shared<View>(); });
    }
    bool registerClass_forHeaderFooterViewReuseIdentifier(std::string_view className, std::string identifier);
    // A cell from the pool, else a new one of the registered class, else nullptr.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // A cell from the pool, else a new one of the registered class; nullptr
    // (and an error logged) when nothing is registered under the identifier.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier_forIndexPath(const std::string& identifier, const NSIndexPath& indexPath);
    std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // Data.
    void reloadData();
    long numberOfSections();
    long numberOfRowsInSection(long section);
    void beginUpdates();
    void endUpdates();
    // The updates block is taken by reference and the completion by value, so the completion can
    // be stored and run after this call has returned. Whatever it captures by reference must still
    // exist then.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion);
    // The data source must already report the new state when the change is applied, because the
    // counts are compared then. With 5 rows in a section, two deletions and one insertion call for
    // an answer of 5 - 2 + 1 = 4.
    void insertRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadRowsAtIndexPaths_withRowAnimation(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void moveRowAtIndexPath_toIndexPath(const NSIndexPath& from, const NSIndexPath& to);
    void insertSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation animation);
    void deleteSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation animation);
    void reloadSections_withRowAnimation(const std::set<long>& sections, UITableViewRowAnimation animation);
    void reloadSectionIndexTitles();

    // Geometry and what is shown (content coordinates).
    CGRect rectForSection(long section);
    // With estimated heights the result is provisional. If ten rows above are estimated at 44 they
    // contribute 440 to this row's y; once they are measured at 60 each they contribute 600. Ask
    // again after layout instead of storing the rect.
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    CGRect rectForHeaderInSection(long section);
    CGRect rectForFooterInSection(long section);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::vector<NSIndexPath> indexPathsForRowsInRect(const CGRect& rect);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell);
    // The cell shown for a row, or nullptr when the row is not in view.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    // The result holds strong references, but a cell is not tied to its row: after scrolling, the
    // same object may show another one. Keep the index path, not the cell, to remember a row.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    std::shared_ptr<UIView> headerViewForSection(long section);
    std::shared_ptr<UIView> footerViewForSection(long section);
    void scrollToRowAtIndexPath_atScrollPosition_animated(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    // Just stores the flag. Rows already in m_selected stay selected, so a caller that wants them
    // cleared must deselect them. The same holds for the three setters below.
    void setAllowsSelection(bool v) { m_allowsSelection = v; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool v) { m_allowsMultipleSelection = v; }
    // Selection while editing has its own pair of flags, independent of the normal pair, so a
    // table can allow single selection normally and multiple selection in editing mode.
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool v) { m_allowsSelectionDuringEditing = v; }
    bool allowsMultipleSelectionDuringEditing() const { return m_allowsMultipleSelectionDuringEditing; }
    void setAllowsMultipleSelectionDuringEditing(bool v) { m_allowsMultipleSelectionDuringEditing = v; }
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    // As the platform: these tell the delegate nothing.
    void selectRowAtIndexPath_animated_scrollPosition(const std::optional<NSIndexPath>& indexPath, bool animated,
        UITableViewScrollPosition position);
    void deselectRowAtIndexPath_animated(const NSIndexPath& indexPath, bool animated);

    // Editing.
    bool isEditing() const { return m_editing; }
    void setEditing_animated(bool editing, bool animated);
    void setEditing(bool editing) { setEditing_animated(editing, false); }
    // The row whose swipe actions are open, if any.
    std::optional<NSIndexPath> swipedRow() const { return m_swipe ? std::optional(m_swipe->indexPath) : std::nullopt; }
    // Opens a row's swipe actions as a swipe would (trailing: the right side).
    bool openSwipeActions(const NSIndexPath& indexPath, bool trailing);
    void closeSwipeActions();

    // Section index along the trailing edge; nullptr without titles.
    std::shared_ptr<UIView> sectionIndexView() const;
    // As a tap on the index title at `index`.
    void selectSectionIndexTitle(long index);

    void layoutSubviews() override;

    // Touches on the rows select them.
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

    // Called by the cells' controls.
    void cellEditingControlTapped(UITableViewCell& cell);
    void cellReorderPan(UITableViewCell& cell, UIPanGestureRecognizer& pan);
    void cellAccessoryButtonTapped(UITableViewCell& cell);

    // How many cells this table has made (not reused), for tests and benchmarks.
    std::size_t cellsCreated() const { return m_cellPool.createdCount(); }
    std::size_t reusePoolSize() const;

protected:
    // Lets the table have a say before the scroll view's own pan starts, given the movement so
    // far. Rows can also be dragged sideways for their actions, so the direction of the
    // translation matters here.
    bool panShouldBegin(CGPoint translation) const override;
    void contentOffsetDidChange() override;

private:
    // Declared here and defined elsewhere. The shared_ptr members can hold incomplete types
    // because the deleter is fixed where the object is created; a unique_ptr would need the full
    // type wherever it is destroyed.
    class SwipePan;
    class IndexView;
    // Cached layout of one section. The vectors are indexed by row and have to stay the same
    // length as the row count. With top 100, headerHeight 20 and heights 44 and 60, rowTops is 120
    // and 164, and the rows end at 224, where the footer begins.
    struct Section {
        long rows { 0 };
        double headerHeight { 0 };
        double footerHeight { 0 };
        std::vector<double> heights;
        // One flag per row telling whether its entry in heights is final or still an estimate.
        // char is used rather than bool because std::vector<bool> packs its elements and cannot
        // give a reference to one.
        std::vector<char> exact;
        // Content y of the section's header, of each row, and its end.
        double top { 0 };
        std::vector<double> rowTops;
        double bottom { 0 };
    };
    // State of one row's swipe. The table holds it in a single optional, so at most one row can
    // have one, and resetting that optional drops its references to the configuration and the
    // actions view together.
    struct Swipe {
        NSIndexPath indexPath;
        bool trailing { true };
        std::shared_ptr<UISwipeActionsConfiguration> configuration;
        std::shared_ptr<UIView> actionsView;
        double width { 0 };
        double startOffset { 0 };
        double offset { 0 };
        bool open { false };
    };
    // Changes collected before they are applied. The sets hold a row or section once, even if it
    // is named twice, and iterate in ascending order; moves are a vector of from and to pairs, so
    // they keep the order in which they were added.
    struct Update {
        std::set<long> deletedSections, insertedSections, reloadedSections;
        std::set<NSIndexPath> deletedRows, insertedRows, reloadedRows;
        std::vector<std::pair<NSIndexPath, NSIndexPath>> moves;
    };

    void setup();
    void ensureData();
    void loadData();
    Section loadSection(long s);
    double rowHeightFor(const NSIndexPath& ip, bool measureNow);
    double measureCell(UITableViewCell& cell);
    double headerHeightFor(long section);
    double footerHeightFor(long section);
    void computeGeometry();
    void layoutVisible();
    // heightsChanged is an output for the caller. A row estimated at 44 that measures 60 pushes
    // the rows after it down by 16, so positions computed earlier no longer hold and the geometry
    // must be worked out again.
    void tile(bool& heightsChanged);
    void placeCell(const NSIndexPath& ip, UITableViewCell& cell);
    void configureCell(const NSIndexPath& ip, UITableViewCell& cell);
    void enqueueCell(const NSIndexPath& ip, const std::shared_ptr<UITableViewCell>& cell);
    void layoutHeadersFooters();
    std::shared_ptr<UIView> makeHeaderFooter(long section, bool header);
    // Takes a plain UIView because m_headers and m_footers can also hold the delegate's own views,
    // whereas m_headerFooterPool accepts just UITableViewHeaderFooterView objects.
    void recycleHeaderFooter(const std::shared_ptr<UIView>& view);
    void layoutIndex();
    // Const, so it cannot call ensureData() and judges the path by the sections as they are now.
    // Load the data first, or a row the source does have may be turned down.
    bool validRow(const NSIndexPath& ip) const;
    bool isRowEditable(const NSIndexPath& ip);
    bool isRowMovable(const NSIndexPath& ip);
    UITableViewCellEditingStyle editingStyleFor(const NSIndexPath& ip);
    void applyEditingState(const NSIndexPath& ip, UITableViewCell& cell);
    void selectFromTouch(const NSIndexPath& ip);
    // Takes the update by value, so the one being applied is separate from m_update. Changes
    // recorded by callbacks in the meantime cannot alter the sets while they are being walked.
    void applyUpdate(Update update);
    void record(const std::function<void(Update&)>& change);
    std::shared_ptr<UISwipeActionsConfiguration> swipeConfiguration(const NSIndexPath& ip, bool trailing);
    void setSwipeOffset(double offset);
    void handleSwipePan(UIPanGestureRecognizer& pan);
    void performSwipeAction(const std::shared_ptr<UIContextualAction>& action);
    double visibleTop() const;

    UITableViewStyle m_style { UITableViewStyle::Plain };
    // Weak, because the object that owns the table is often its data source too. A strong
    // reference here would form a cycle, and neither of them would be freed.
    std::weak_ptr<UITableViewDataSource> m_dataSource;
    std::weak_ptr<UITableViewDelegate> m_tableDelegate;
    double m_rowHeight { 44 };
    double m_estimatedRowHeight { 0 };
    double m_sectionHeaderHeight { UITableViewAutomaticDimension };
    double m_sectionFooterHeight { UITableViewAutomaticDimension };
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<UIView> m_tableFooterView;
    std::shared_ptr<UIView> m_backgroundView;
    UITableViewCellSeparatorStyle m_separatorStyle { UITableViewCellSeparatorStyle::SingleLine };
    UIColorPtr m_separatorColor;
    std::optional<UIEdgeInsets> m_separatorInset;

    ReusableViewPool<UITableViewCell> m_cellPool;
    ReusableViewPool<UITableViewHeaderFooterView> m_headerFooterPool;

    std::vector<Section> m_sections;
    double m_contentHeight { 0 };
    // Ordered by index path, so walking it visits cells from top to bottom. The keys go stale when
    // rows shift: inserting a row at the start of section 0 makes the cell stored under row 3
    // belong to row 4, so entries must be moved to their new keys. m_selected and the optional
    // paths below have the same dependency.
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> m_visible;
    std::map<long, std::shared_ptr<UIView>> m_headers;
    std::map<long, std::shared_ptr<UIView>> m_footers;
    std::set<NSIndexPath> m_selected;
    std::optional<NSIndexPath> m_highlightedRow;
    std::optional<NSIndexPath> m_movingRow;
    std::optional<NSIndexPath> m_moveTarget;
    std::optional<Swipe> m_swipe;
    std::shared_ptr<SwipePan> m_swipePan;
    std::shared_ptr<IndexView> m_indexView;
    std::shared_ptr<UIView> m_measuringHost;
    Update m_update;
    // A depth rather than a flag, so that nested batches can be told from the outermost one. Each
    // beginUpdates() needs its endUpdates(), including on early returns.
    int m_batchDepth { 0 };
    double m_moveStartY { 0 };
    // Starts true, so a new table counts as not loaded and its empty m_sections is not taken for
    // an answer from the data source.
    bool m_needsReload { true };
    bool m_tiling { false };
    bool m_touchClosedSwipe { false };
    bool m_editing { false };
    // By default one row can be selected at a time, and none while the table is being edited.
    bool m_allowsSelection { true };
    bool m_allowsMultipleSelection { false };
    bool m_allowsSelectionDuringEditing { false };
    bool m_allowsMultipleSelectionDuringEditing { false };
};
