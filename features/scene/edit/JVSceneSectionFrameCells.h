#pragma once
// The rows that complete the editor's cards, rows of the table kit:
//   - JVSceneEmptyActionTableViewCell: an empty card's dashed picture of
//     the screen's width with its words ("empty_text") centred on it; a
//     tap starts adding by its item's "type";
//   - JVSceneEndActionTableViewCell: a card's last row, its bottom corners
//     rounded (radius 12);
//   - JVSceneUnknownActionTableViewCell: the pale warning band put first
//     among actions when one has an executor this app does not know;
//   - JVSceneNotSupportActionTableViewCell: the blank row of such an action.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVSceneEmptyActionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneEmptyActionTableViewCell, JVTableViewCell)
public:
    // The picture by the screen's width, chosen once.
    static std::string backgroundImageName(double screenWidth);

    const std::shared_ptr<UIImageView>& background();
    const std::shared_ptr<UILabel>& centerLabel();

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void didSelectRow() override;

private:
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UILabel> m_center;
};

class JVSceneEndActionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneEndActionTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
};

class JVSceneUnknownActionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneUnknownActionTableViewCell, JVTableViewCell)
public:
    const std::shared_ptr<UIView>& background();
    const std::shared_ptr<UILabel>& text();

    void initView() override;
    void layoutSubviews() override { JVTableViewCell::layoutSubviews(); makeConstraits(); }
    void makeConstraits();

private:
    std::shared_ptr<UIView> m_background;
    std::shared_ptr<UILabel> m_text;
};

class JVSceneNotSupportActionTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneNotSupportActionTableViewCell, JVTableViewCell)
public:
    void initView() override;
};
