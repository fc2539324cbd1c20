#pragma once
// The rows of the add-home page:
//   JVAddFamilyNameTableViewCell         the required name field; every edit
//                                        sends the cell action "ChangeFamilyName"
//                                        {"text"}; custom data {"text"} fills it
//   JVAddFamilyLocationTableViewCell     the chosen place, read-only, with an
//                                        arrow; custom data {"address"}
//   JVAddFamilyDefaultRoomTableViewCell  a room with its tick, {"name", "sel"}
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/table/JVTableViewCell.h"

class JVAddFamilyNameTableViewCell : public JVTableViewCell {
    JV_CLASS(JVAddFamilyNameTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UITextField> textField() const { return m_textField; }
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UILabel> starLabel() const { return m_starLabel; }
    std::shared_ptr<UIView> lineView() const { return m_lineView; }

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_starLabel;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIView> m_lineView;
};

class JVAddFamilyLocationTableViewCell : public JVTableViewCell {
    JV_CLASS(JVAddFamilyLocationTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UITextField> textField() const { return m_textField; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVAddFamilyDefaultRoomTableViewCell : public JVTableViewCell {
    JV_CLASS(JVAddFamilyDefaultRoomTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UIImageView> iconView() const { return m_iconView; }
    bool isTicked() const { return m_ticked; }

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_iconView;
    bool m_ticked { false };
};
