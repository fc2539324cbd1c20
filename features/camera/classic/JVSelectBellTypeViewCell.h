#pragma once
// JVSelectBellTypeViewCell: one chime row of the chime pop-up: a check
// mark, the type's title (dark when chosen, faded otherwise) and a
// hairline; the digital row, when open, adds "ring time" and the 5-30 s
// stepper. The stepper's changes go to the delegate; its value comes from
// the data source whenever the row is configured.
//
// JVSelectBellTypeCellBase holds what the pop-up's rows and the chime
// settings page's rows share; they differ only in their measures.
//
//   cell->setDelegate(self); cell->setDataSource(self);
//   cell->setTitle_isExpand_isSelect_isLast(title, open, chosen, last);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "uikit/camera/stepper/JVSelectBellTimeView.h"

class JVSelectBellTypeViewCellDelegate {
public:
    virtual ~JVSelectBellTypeViewCellDelegate() = default;
    virtual void didSelectTime(std::int64_t seconds) = 0;
};

class JVSelectBellTypeViewCellDataSource {
public:
    virtual ~JVSelectBellTypeViewCellDataSource() = default;
    virtual std::int64_t getSelectTime() = 0;
};

class JVSelectBellTypeCellBase : public UITableViewCell, public JVSelectBellTimeViewDelegate {
    JV_CLASS(JVSelectBellTypeCellBase, UITableViewCell)
public:
    // A row's measures, in points (W, the screen width, left out).
    struct Measures {
        double rowHeight;            // closed; the check button is this square
        double openHeight;           // the digital row while open
        double titleX;
        double subTitleY;
        double subTitleRightInset;   // the sub-title is W - this wide
        std::uint32_t subTitleColour;
        UIColorPtr lineColour;
        bool clearBackground;
    };

    explicit JVSelectBellTypeCellBase(Measures measures);

    void setDelegate(std::weak_ptr<JVSelectBellTypeViewCellDelegate> d) { m_delegate = std::move(d); }
    void setDataSource(std::weak_ptr<JVSelectBellTypeViewCellDataSource> d) { m_dataSource = std::move(d); }
    void setTitle_isExpand_isSelect_isLast(const std::string& title, bool isExpand, bool isSelect, bool isLast);
    // The unchosen, closed look.
    void reset();
    void didSelectTime(unsigned long seconds) override;

    std::shared_ptr<UIButton> selectButton() const { return m_selectButton; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIView> lineView() const { return m_lineView; }
    std::shared_ptr<JVSelectBellTimeView> timeView() const { return m_timeView; }

private:
    void moveLine(double bottom);

    Measures m_measures;
    std::weak_ptr<JVSelectBellTypeViewCellDelegate> m_delegate;
    std::weak_ptr<JVSelectBellTypeViewCellDataSource> m_dataSource;
    std::shared_ptr<UIButton> m_selectButton;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIView> m_lineView;
    std::shared_ptr<JVSelectBellTimeView> m_timeView;
};

class JVSelectBellTypeViewCell : public JVSelectBellTypeCellBase {
    JV_CLASS(JVSelectBellTypeViewCell, JVSelectBellTypeCellBase)
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kOpenRowHeight = 120;
    JVSelectBellTypeViewCell();
};
