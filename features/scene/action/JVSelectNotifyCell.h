#pragma once
// JVSelectNotifyCell: a notice way's row in the notice picker: a white card
// with the way's icon, its name and, while the row is checked, a second
// line (the package's expiry note of the rule's saved action in red, else
// who receives it), and a check mark. 103 points high, or taller for a
// checked row's long second line.
//
//   cell->setNofityModel(way); cell->setChecked(true);
//
// The class methods read the edited rule (JVSceneEditManager) for the
// expiry note.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/scene/action/JVSelectNotifyManager.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;
class UIStackView;

class JVSelectNotifyCell : public JVTableViewCell {
    JV_CLASS(JVSelectNotifyCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kReuseIdentifier = "NOTIFY_CELL_ID";
    static constexpr double kHeight = 103;
    static constexpr const char* kChecked = "DURezadIviverirArovudeVir.bundle/jv_device_selection_2";
    static constexpr const char* kUnchecked = "JVSmartSceneModule.bundle/images/jv_scene_condition_repeat_unselected";
    // The way's icon by its type.
    static std::string iconName(unsigned type);

    void initView() override;
    void layoutSubviews() override;

    void setNofityModel(const std::shared_ptr<JVSceneNotityModel>& model);
    void setChecked(bool checked);
    bool checked() const { return m_checked; }
    unsigned notifyType() const { return m_notifyType; }

    // "<to>:<name>,<name>" for a paid way with named receivers, else "".
    static std::string getNameStringWithNotifyModel(const JVSceneNotityModel& model);
    // The expiry note the rule's last saved action of the way carries, else "".
    static std::string getRedStringWithNotifyModel(const JVSceneNotityModel& model);
    // The expiry note, else the receivers.
    static std::string getSubTitleString(const JVSceneNotityModel& model);
    // 103, or for a checked row its second line's height plus 86 when taller.
    static double calculateHeightWith_checked(const std::shared_ptr<JVSceneNotityModel>& model, bool checked);

    const std::shared_ptr<UIView>& backView() const { return m_backView; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<UIStackView>& textStack() const { return m_textStack; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& subTitleLabel() const { return m_subTitleLabel; }
    const std::shared_ptr<UIImageView>& selectedImageView() const { return m_selectedImageView; }

private:
    void showSubtitle();

    std::shared_ptr<UIView> m_backView;
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UIStackView> m_textStack;
    std::shared_ptr<UILabel> m_titleLabel, m_subTitleLabel;
    std::shared_ptr<UIImageView> m_selectedImageView;
    std::shared_ptr<JVSceneNotityModel> m_model;
    unsigned m_notifyType { 0 };
    bool m_checked { false };
};
