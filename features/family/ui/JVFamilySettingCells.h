/*
 * Declares three table cells with one pattern: initView() creates the views, and cellWillAppear()
 * copies the current row's values into them. The cells store no row data, so a changed value shows
 * up only when cellWillAppear() runs again. Until initView() has run the view pointers are null
 * and the accessors return null.
 */
#pragma once
// The rows of a home's settings, reading their row's custom data:
//   JVFamilySettingCustomTableViewCell  {"title", "subTitle", "hideArrow", "disable"}
//   JVFamilySettingMemberTableViewCell  {"iconurl", "title", "subTitle", "dealStatus", "rightTitle", "hideArrow"};
//                                       an invitation not yet accepted (dealStatus 1) shows "family_wait_join"
//   JVFamilySettingBottomTableViewCell  {"title"}, centred
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

// A title on the left with a value and an optional arrow on the right; the settings page uses it
// for the home's name, rooms and place.
class JVFamilySettingCustomTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilySettingCustomTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

// A picture, two lines of text, the role and an arrow. The second line is hidden when it would be
// empty, and the name is then centred.
class JVFamilySettingMemberTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilySettingMemberTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UILabel> authorityLabel() const { return m_authorityLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UILabel> m_authorityLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

// A single line of text without an arrow, used for the row that leaves or deletes the home.
class JVFamilySettingBottomTableViewCell : public JVTableViewCell {
    JV_CLASS(JVFamilySettingBottomTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
};
