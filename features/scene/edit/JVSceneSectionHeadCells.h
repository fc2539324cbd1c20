#pragma once
// The heads of the editor's two cards, rows of the table kit with their
// top corners rounded (radius 12): the title in bold 20 points in, the add
// button (40 points, 7 from the edge, the bundle's plus in the theme's
// colour) and the line under the head once the card has an entry.
//   - JVSceneAddConditionTableViewCell: "If" over the match type and its
//     small arrow, which open the choice of all or any; a scene run by a
//     tap shows no match type, its title lower and its add button dimmed,
//     which only says why it takes no other condition.
//   - JVSceneAddActionTableViewCell: "Then" (a panel's gateway scene says it
//     only runs at a tap); its button opens the add flow of its item's type.
// Their items' customData: "add_title" (the match type's text), "type",
// and for a gateway's scene "parentId" and "allowAllDevice". The body of
// either head does nothing.
//
//   cell->setItem(item); cell->jv_initViewIfNeeded(); cell->cellWillAppear();
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UIButton;
class UIControl;
class UIImageView;
class UILabel;

// What the two heads share: the card's rounded top, the title, the add
// button and the line.
class JVSceneSectionHeadCell : public JVTableViewCell {
    JV_CLASS(JVSceneSectionHeadCell, JVTableViewCell)
public:
    static constexpr double kButtonSide = 40, kButtonInset = 7, kTitleLeft = 20;

    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UIButton>& addButton();
    const std::shared_ptr<UIView>& bottomLine();

    void initView() override;
    void layoutSubviews() override;
    // A tap beside the head's controls does nothing.
    void didSelectRow() override {}
    // Each head opens its own add flow.
    virtual void clickAddButton() {}

protected:
    void setCornerRadius();

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_add;
    std::shared_ptr<UIView> m_line;
};

class JVSceneAddConditionTableViewCell : public JVSceneSectionHeadCell {
    JV_CLASS(JVSceneAddConditionTableViewCell, JVSceneSectionHeadCell)
public:
    const std::shared_ptr<UILabel>& matchTypeLabel();
    const std::shared_ptr<UIImageView>& arrowImage();
    // The rule has one condition, and that one is the tap that runs it.
    static bool hasManualCondition();

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void clickAddButton() override;
    void clickSwithType();
    // While the actions are reordered the match type does not open.
    void setMatchTypeEnabled(bool enabled);

private:
    std::shared_ptr<UILabel> m_matchType;
    std::shared_ptr<UIImageView> m_arrow;
    std::shared_ptr<UIControl> m_matchTypeArea;
    std::shared_ptr<UIControl> m_arrowArea;
};

class JVSceneAddActionTableViewCell : public JVSceneSectionHeadCell {
    JV_CLASS(JVSceneAddActionTableViewCell, JVSceneSectionHeadCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void clickAddButton() override;
};
