#pragma once
// JVMessageTitleLabelCell: a setting row with a title, an optional grey
// detail on the right and a disclosure arrow: the rows of the
// do-not-disturb editor that open a picker. The row's rawModel is a
// JVMessageTitleLabelCell::Row.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageTitleLabelCell : public JVTableViewCell {
    JV_CLASS(JVMessageTitleLabelCell, JVTableViewCell)
public:
    struct Row {
        std::string title;
        // None: the row shows no detail at all.
        std::optional<std::string> detail;
    };

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    void setTitle_detail(const std::string& title, const std::optional<std::string>& detail);
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& detailLabel() const { return m_detail; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_detail;
};
