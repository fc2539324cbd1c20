#pragma once
// JVUpdateNameViewController: edits one name for a caller. The row shows
// the caption and the current name; tapping the name opens a text alert
// prefilled with it, and a confirmed text becomes the row's name. The done
// item is enabled while the confirmed name holds more than white space,
// and hands that name, as typed, to the done block; saving, closing and
// any message are the caller's. Other modules get it from the home
// module's JVFamilyProtocol.
//
//   auto rename = family->getUpdateNameViewControllerWithOriginName("Kitchen", jv_localized("room_name"),
//       [](const std::string& name) { ... }, jv_localized("rename"), jv_localized("save"));
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/table/JVTableViewCell.h"
#include "uikit/table/JVTableViewManagerDelegate.h"

class JVTableView;

class JVUpdateNameViewController : public JXBaseViewController, public JVTableViewManagerDelegate {
    JV_CLASS(JVUpdateNameViewController, JXBaseViewController)
public:
    using DoneBlock = std::function<void(const std::string& name)>;

    void setOriginName(std::string name) { m_originName = std::move(name); }
    void setLeftPlaceholderText(std::string text) { m_leftPlaceholderText = std::move(text); }
    void setTitleForCenter(std::string title) { m_titleForCenter = std::move(title); }
    void setTitleForRight(std::string title) { m_titleForRight = std::move(title); }
    void setDoneActionBlock(DoneBlock block) { m_doneActionBlock = std::move(block); }
    // When the screen leaves its stack (popped or dismissed), however it went.
    void setDidCloseBlock(std::function<void()> block) { m_didCloseBlock = std::move(block); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    std::shared_ptr<JVTableView> tableView();
    void loadNewData();

    bool respondsToInvokeAction() const override { return true; }
    void tableView_invokeActionWithName_param(UITableView& tableView, const std::string& name, const Value& param) override;

    const std::string& currentName() const { return m_currentName; }
    bool doneEnabled() const { return m_rightItem && m_rightItem->status() == 0; }
    void doneBtnAction();

private:
    std::string m_originName, m_leftPlaceholderText, m_titleForCenter, m_titleForRight, m_currentName;
    DoneBlock m_doneActionBlock;
    std::function<void()> m_didCloseBlock;
    std::shared_ptr<JVTableView> m_tableView;
    JVNavigationBarItemPtr m_rightItem;
};

// The name row {"text", "originName"}; a confirmed edit sends
// "JVUpdateNameTableViewCell" {"text"}.
class JVUpdateNameTableViewCell : public JVTableViewCell, public UITextFieldDelegate {
    JV_CLASS(JVUpdateNameTableViewCell, JVTableViewCell)
public:
    static constexpr const char* kAction = "JVUpdateNameTableViewCell";
    void initView() override;
    void cellWillAppear() override;
    const std::string& name() const { return m_name; }

    std::optional<bool> textFieldShouldBeginEditing(UITextField& field) override;

private:
    void editName();
    std::string m_name;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UITextField> m_textField;
};
