#pragma once
// The sync-group chooser's rows: an entry (checkbox, a line and one row per
// member device), the header with its "clear" label, and the empty state.
//
//   cell->setItem(entry, [weak](JVSyncControlListItemCell& c) { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "features/group/linkage/service/JVDeviceSyncControlService.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVCheckbox;
class UIImageView;
class UILabel;

class JVSyncControlListItemCell : public UITableViewCell {
    JV_CLASS(JVSyncControlListItemCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVSyncControlListItemCell";
    using SelectBlock = std::function<void(JVSyncControlListItemCell&)>;

    JVSyncControlListItemCell();
    // The tip's height in font 13 within the screen width less 86.
    static double tipsHeight();
    // T + 56 x members; T is tipsHeight + 20 on the own group flagged
    // "allOthersFamily", else 0.
    static double heightFor(const JVDeviceSyncControlItemModel& entry);

    void setItem(const JVDeviceSyncControlItemModel& entry, SelectBlock select);
    // Made by the first setItem.
    std::shared_ptr<JVCheckbox> checkbox() const { return m_checkbox; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tips; }
    const std::vector<std::shared_ptr<UILabel>>& nameLabels() const { return m_names; }

private:
    void build();

    bool m_built { false };
    JVDeviceSyncControlItemModel m_entry;
    SelectBlock m_select;
    std::shared_ptr<JVCheckbox> m_checkbox;
    std::shared_ptr<UILabel> m_line;
    std::shared_ptr<UILabel> m_tips;
    std::vector<std::shared_ptr<UIView>> m_itemViews;
    std::vector<std::shared_ptr<UILabel>> m_names;
};

class JVSyncItemHeaderView : public UIView {
    JV_CLASS(JVSyncItemHeaderView, UIView)
public:
    static std::shared_ptr<JVSyncItemHeaderView> headerWithWidth(double width, std::function<void()> clear);
    std::shared_ptr<UILabel> clearLabel() const { return m_clear; }

private:
    std::shared_ptr<UILabel> m_clear;
    std::shared_ptr<UILabel> m_tips;
};

// Under the list of a device that has a group: the row that opens the
// group's multi-control status page.
class JVSyncStatusFooterView : public UIView {
    JV_CLASS(JVSyncStatusFooterView, UIView)
public:
    static constexpr double kHeight = 72;
    static std::shared_ptr<JVSyncStatusFooterView> footerWithWidth(double width, std::function<void()> open);

private:
    std::shared_ptr<UIView> m_row;
};

class JVSyncControlEmptyCell : public UITableViewCell {
    JV_CLASS(JVSyncControlEmptyCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVSyncControlEmptyCell";
    JVSyncControlEmptyCell();
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_tips;
};
