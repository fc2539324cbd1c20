#pragma once
// The rows of the member screens, reading their row's custom data:
//   JVFamilyMemberHeadTableViewCell        {"title", "url"}: a name and a round picture on the right
//   JVFamilyMemberDeviceListTableViewCell  {"url", "title", "subTitle", "hideArrow", "relation"}:
//                                          a linked device, its room, bound or not
//   JVFamilyJurisdictionTypeTableCell      {"title", "subTitle"}: a role or rights row; without a
//                                          subtitle it shows an add sign in place of the detail and arrow
//   JVFamilyJurisdictionInfoTableCell      {"title", "subTitle", "checked"}: a row of the role sheet
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVFamilyMemberHeadTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilyMemberHeadTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_headImageView;
};

class JVFamilyMemberDeviceListTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilyMemberDeviceListTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> linkLabel() const { return m_linkLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UILabel> m_linkLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVFamilyJurisdictionTypeTableCell : public JVTableViewCell {
    JV_CLASS(JVFamilyJurisdictionTypeTableCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> detailLabel() const { return m_detailLabel; }
    std::shared_ptr<UIImageView> addImageView() const { return m_addImageView; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_detailLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::shared_ptr<UIImageView> m_addImageView;
};

class JVFamilyJurisdictionInfoTableCell : public JVTableViewCell {
    JV_CLASS(JVFamilyJurisdictionInfoTableCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    bool isChecked() const { return m_checked; }
    std::shared_ptr<UIImageView> markImageView() const { return m_markImageView; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIImageView> m_markImageView;
    bool m_checked { false };
};

class UITextField;

// The name entry of the add screen; every edit sends
// "AddMemberChangeFamilyName" {"text"}.
class JVAddMemberInfoTableViewCell : public JVTableViewCell {
    JV_CLASS(JVAddMemberInfoTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kAction = "AddMemberChangeFamilyName";
    void initView() override;
    std::shared_ptr<UILabel> nameLabel() const { return m_nameLabel; }
    std::shared_ptr<UITextField> textField() const { return m_textField; }

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UITextField> m_textField;
};
