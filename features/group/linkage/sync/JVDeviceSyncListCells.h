#pragma once
// The sync list's cells: a device of the link (JVDeviceSyncListCell: its
// icon, name and room; a linked device has an arrow and highlights, the
// main one neither), the empty state filling the table
// (JVDeviceSyncListEmptyCell: a picture over a centred tip) and the
// section header (JVDeviceSyncListHeaderView: "Main device" or "Linked
// devices" in grey).
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/lists/UITableViewHeaderFooterView.h"

class UIImageView;
class UILabel;

class JVDeviceSyncListCell : public UITableViewCell {
    JV_CLASS(JVDeviceSyncListCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceSyncListCell";

    JVDeviceSyncListCell()
        : JVDeviceSyncListCell(kIdentifier)
    {
    }
    void setListModel(const JVDeviceSyncListModel& model);
    void layoutSubviews() override;
    // The content's subviews keep their own colours while highlighted or
    // selected.
    void setHighlighted_animated(bool highlighted, bool animated) override;
    void setSelected_animated(bool selected, bool animated) override;

    std::shared_ptr<UIImageView> iconView() const { return m_icon; }
    std::shared_ptr<UILabel> nameLabel() const { return m_name; }
    std::shared_ptr<UILabel> roomLabel() const { return m_room; }

protected:
    explicit JVDeviceSyncListCell(const char* identifier);

private:
    template<class Run> void keepingColours(Run run);

    double m_maxLayoutWidth { 0 };
    bool m_hasRoom { false };
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_name, m_room;
};

// A candidate of the sync chooser: the list's row, no highlight, and a mark
// on the right for picked, not picked or already linked elsewhere.
class JVDeviceSyncSelectListCell : public JVDeviceSyncListCell {
    JV_CLASS(JVDeviceSyncSelectListCell, JVDeviceSyncListCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceSyncSelectListCell";

    JVDeviceSyncSelectListCell();
    void setSelectListModel(const JVDeviceSyncListModel& model);
    std::shared_ptr<UIImageView> markView() const { return m_mark; }
    // The mark's picture for a candidate.
    static std::string markImageName(const JVDeviceSyncListModel& model);

private:
    std::shared_ptr<UIImageView> m_mark;
};

class JVDeviceSyncListEmptyCell : public UITableViewCell {
    JV_CLASS(JVDeviceSyncListEmptyCell, UITableViewCell)
public:
    static constexpr const char* kIdentifier = "JVDeviceSyncListEmptyCell";
    static constexpr const char* kImageName = "JVDeviceSyncModule.bundle/jv_device_sync_empty";

    JVDeviceSyncListEmptyCell();
    void layoutSubviews() override;

    std::shared_ptr<UILabel> tipLabel() const { return m_tip; }
    std::shared_ptr<UIImageView> pictureView() const { return m_picture; }

private:
    std::shared_ptr<UIView> m_container;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UILabel> m_tip;
};

class JVDeviceSyncListHeaderView : public UITableViewHeaderFooterView {
    JV_CLASS(JVDeviceSyncListHeaderView, UITableViewHeaderFooterView)
public:
    static constexpr const char* kIdentifier = "JVDeviceSyncListHeaderView";

    JVDeviceSyncListHeaderView();
    void setHeaderTitle(const std::string& title);
    const std::string& headerTitle() const { return m_title; }
    std::shared_ptr<UILabel> titleLabel() const { return m_label; }

private:
    std::string m_title;
    std::shared_ptr<UILabel> m_label;
};
