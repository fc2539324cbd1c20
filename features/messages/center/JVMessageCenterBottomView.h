#pragma once
// JVMessageCenterBottomView: the edit bar under a message list in edit
// mode: delete, and for the alarm list mark-as-read, side by side (item
// type 0) or delete alone across the bar (item type 1). Each button's image
// stands over its title. The list decides when the bar shows, what the read
// button says and when delete is allowed; a tap only calls the button's
// block.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"

class JVMessageCenterBottomView : public UIView {
    JV_CLASS(JVMessageCenterBottomView, UIView)
public:
    static constexpr double kButtonHeight = 65;

    JVMessageCenterBottomView();
    explicit JVMessageCenterBottomView(const CGRect& frame);
    ~JVMessageCenterBottomView() override;

    // The bar's height: the buttons and the screen's bottom safe area.
    static double height();

    long itemType() const { return m_itemType; }
    // 0 delete and read, 1 delete only; any other type leaves the bar empty.
    void setItemType(long type);
    const std::string& readTitle() const { return m_readTitle; }
    void setReadTitle(const std::string& title);
    bool isDeleteEnable() const { return m_deleteEnable; }
    void setDeleteEnable(bool enable);
    bool isReadEnable() const { return m_readEnable; }
    void setReadEnable(bool enable);
    void setDeleteActionBlock(std::function<void()> block) { m_deleteAction = std::move(block); }
    void setReadActionBlock(std::function<void()> block) { m_readAction = std::move(block); }

    const std::shared_ptr<UIButton>& deleteBtn() const { return m_deleteBtn; }
    const std::shared_ptr<UIButton>& readBtn() const { return m_readBtn; }

    void layoutSubviews() override;

private:
    void build();

    bool m_deleteEnable { false };
    bool m_readEnable { true };
    std::string m_readTitle;
    std::function<void()> m_deleteAction;
    std::function<void()> m_readAction;
    long m_itemType { -1 };
    std::shared_ptr<UIButton> m_deleteBtn;
    std::shared_ptr<UIButton> m_readBtn;
};
