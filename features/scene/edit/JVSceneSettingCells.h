#pragma once
// The editor's rows under the cards, half-clear rounded bands (white at
// 0.5, radius 12) titled in bold, rows of the table kit:
//   - JVSceneNameTableViewCell: "Name" over the rule's name, or a prompt
//     for one, wrapped, with the arrow; its height follows the wrapped name;
//   - JVSceneSwitchTableViewCell (item JVSceneSwitchTableViewCellItem):
//     "Show on the home page" and the switch of the rule's stickyOnTop,
//     counted when turned on;
//   - JVSceneValidTimeTableViewCell (item JVSceneValidTimeTableViewCellItem):
//     "Effective period" and its text (customData "title", "detail"),
//     which gives way first, with the arrow.
// They read and write the edit session's rule; they keep no copy.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewCellItem.h"

class UIImageView;
class UILabel;
class UISwitch;

// The band and title the three rows share.
class JVSceneSettingBandCell : public JVTableViewCell {
    JV_CLASS(JVSceneSettingBandCell, JVTableViewCell)
public:
    const std::shared_ptr<UIView>& backView();
    const std::shared_ptr<UILabel>& titleLabel();
    void initView() override;
    void layoutSubviews() override;

protected:
    // The trailing arrow, 8 x 13, 22 points in from the band's edge.
    std::shared_ptr<UIImageView> makeIndicator();

private:
    std::shared_ptr<UIView> m_back;
    std::shared_ptr<UILabel> m_title;
};

class JVSceneNameTableViewCell : public JVSceneSettingBandCell {
    JV_CLASS(JVSceneNameTableViewCell, JVSceneSettingBandCell)
public:
    // The row's height for the rule's name, or the prompt when it has none,
    // wrapped at the screen's row width less its insets; never below 72.
    static double cellHeight();
    static double heightForName(const std::string& name);
    // The name, or the prompt for one.
    static std::string shownName(const std::string& name);

    // The rename dialog: Cancel, or Save (off while the field is empty) of
    // the typed name into the rule, which lets a waiting save go on. The
    // row opens it when tapped and when a save finds no name
    // (kNotificationSceneEditName); it is counted as it opens.
    static void showRenameDialog();

    ~JVSceneNameTableViewCell() override;
    const std::shared_ptr<UILabel>& nameLabel();
    const std::shared_ptr<UIImageView>& indicator();

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void didSelectRow() override;

private:
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIImageView> m_indicator;
    std::shared_ptr<NSObject> m_observer;
};

class JVSceneSwitchTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSceneSwitchTableViewCellItem, JVTableViewCellItem)
public:
    JVSceneSwitchTableViewCellItem();
    bool isEnable { true };
    std::string title;
};

class JVSceneSwitchTableViewCell : public JVSceneSettingBandCell {
    JV_CLASS(JVSceneSwitchTableViewCell, JVSceneSettingBandCell)
public:
    const std::shared_ptr<UISwitch>& swicth();

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void switchAction();

private:
    std::shared_ptr<UISwitch> m_switch;
};

class JVSceneValidTimeTableViewCellItem : public JVTableViewCellItem {
    JV_CLASS(JVSceneValidTimeTableViewCellItem, JVTableViewCellItem)
public:
    JVSceneValidTimeTableViewCellItem();
    std::string title;
    std::string detail;
};

class JVSceneValidTimeTableViewCell : public JVSceneSettingBandCell {
    JV_CLASS(JVSceneValidTimeTableViewCell, JVSceneSettingBandCell)
public:
    const std::shared_ptr<UILabel>& detailLabel();
    const std::shared_ptr<UIImageView>& indicator();

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_detail;
    std::shared_ptr<UIImageView> m_indicator;
};
