#pragma once
// JVTableViewManager: the data source and delegate of a table whose
// content is a list of section descriptions. It answers the table from
// the descriptions, makes cells (by registered class name), headers,
// footers and swipe actions, runs the edit and reordering modes, applies
// moves to the descriptions and hands cell actions to the screen.
//
//   auto manager = JVTableViewManager::initWithTableView(table);
//   manager->registerCells({ "JVSHTitleTableViewCell" });
//   manager->addSection(section);
//   table->reloadData();
//
// Modes: normal; edit (enterEditStatus..finishEdit) hides sections whose
// isDisplayWhenEditing is false and brings them back by name and index;
// reordering (beginReordering..finishReordering) gives no row an editing
// style so only movable rows show their reorder control; a drag stays
// within the span of its section's movable rows.
//
// An unknown cell class name is a logged error: the row shows an empty
// plain cell, never a crash.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewManagerDelegate.h"
#include "uikit/table/JVTableViewSectionItem.h"

class JVTableViewManager : public NSObject, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVTableViewManager, NSObject)
public:
    using Sections = std::vector<std::shared_ptr<JVTableViewSectionItem>>;

    JVTableViewManager() = default;
    // Becomes the table's data source and delegate and styles it.
    static std::shared_ptr<JVTableViewManager> initWithTableView(const std::shared_ptr<UITableView>& tableView);
    // The same for a manager already made (a subclass's).
    void attachTableView(const std::shared_ptr<UITableView>& tableView);

    Sections& sections() { return m_sections; }
    const Sections& sections() const { return m_sections; }
    void setSections(Sections sections) { m_sections = std::move(sections); }
    std::shared_ptr<UITableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<UITableView> table) { m_tableView = std::move(table); }
    const std::string& bundleName() const { return m_bundleName; }
    void setBundleName(std::string name) { m_bundleName = std::move(name); }
    std::shared_ptr<JVTableViewManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVTableViewManagerDelegate> d) { m_delegate = std::move(d); }
    const std::map<std::string, std::shared_ptr<JVTableViewSectionItem>>& sourceSectionsDict() const { return m_sourceSections; }
    bool isLoadTemplate() const { return m_isLoadTemplate; }
    void setIsLoadTemplate(bool v) { m_isLoadTemplate = v; }
    bool isReordering() const { return m_isReordering; }
    // The picture each movable row's reorder control shows; none: the platform's lines.
    UIImagePtr reorderControlImage() const { return m_reorderControlImage; }
    void setReorderControlImage(UIImagePtr image) { m_reorderControlImage = std::move(image); }
    // When set, a named row's reorder control is named "<row><suffix>"; else the platform's name.
    const std::string& reorderControlSuffix() const { return m_reorderControlSuffix; }
    void setReorderControlSuffix(std::string suffix) { m_reorderControlSuffix = std::move(suffix); }
    // Where every cell it makes shows its reorder control; none: the platform's trailing place.
    using ReorderControlPlacement = UITableViewCell::ReorderControlPlacement;
    const std::optional<ReorderControlPlacement>& reorderControlPlacement() const { return m_reorderControlPlacement; }
    void setReorderControlPlacement(std::optional<ReorderControlPlacement> at) { m_reorderControlPlacement = at; }

    std::shared_ptr<JVTableViewSectionItem> sectionAtIndex(long index) const;
    std::shared_ptr<JVTableViewSectionItem> sectionWithName(const std::string& name) const;
    // Replaces a section of the same (non-empty) name in place, else appends.
    void addSection(const std::shared_ptr<JVTableViewSectionItem>& section);
    void addSections(const Sections& sections);
    void addItem_atSectionWithName(const std::shared_ptr<JVTableViewCellItem>& item, const std::string& name);
    void deleteItemAtIndexpath(const NSIndexPath& indexPath);
    void replaceItemAtIndexPath_toIndexPath(const NSIndexPath& from, const NSIndexPath& to);
    void removeAllSections() { m_sections.clear(); }
    // False (and an error logged) when the name is no registered cell class.
    bool registerCellClass(const std::string& className);
    void registerCells(const std::vector<std::string>& classNames);

    void enterEditStatus();
    void finishEdit();
    void beginReordering();
    void finishReordering();
    void invokeActionWithName(const std::string& name, const Value& param);

    // The row description at a place, or nullptr out of range.
    std::shared_ptr<JVTableViewCellItem> itemAtIndexPath(const NSIndexPath& indexPath) const;

    // UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<bool> tableView_canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& tableView, UITableViewCellEditingStyle style,
        const NSIndexPath& indexPath) override;
    bool respondsToMoveRow() const override { return true; }
    void tableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;

    // UITableViewDelegate
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView& tableView, long section) override;
    std::optional<UITableViewCellEditingStyle> tableView_editingStyleForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::optional<bool> tableView_shouldIndentWhileEditingRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::optional<std::string> tableView_identifierForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::shared_ptr<UISwipeActionsConfiguration> tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> tableView_targetIndexPathForMoveFromRowAtIndexPath_toProposedIndexPath(UITableView& tableView,
        const NSIndexPath& from, const NSIndexPath& proposed) override;

private:
    std::shared_ptr<UIView> sectionView(long section, bool header);

    Sections m_sections;
    std::weak_ptr<UITableView> m_tableView;
    std::string m_bundleName { "jarvo" };
    std::weak_ptr<JVTableViewManagerDelegate> m_delegate;
    std::map<std::string, std::shared_ptr<JVTableViewSectionItem>> m_sourceSections;
    bool m_isLoadTemplate { false };
    bool m_isReordering { false };
    UIImagePtr m_reorderControlImage;
    std::string m_reorderControlSuffix;
    std::optional<ReorderControlPlacement> m_reorderControlPlacement;
};
