#pragma once
// JVRefreshStateHeader: the standard text header: a state line (its text
// per state) and an optional last-updated line.
//
// Thread-safety: main thread only.

#include <map>
#include <string>

#include "uikit/refresh/JVRefreshHeader.h"

class UILabel;

class JVRefreshStateHeader : public JVRefreshHeader {
    JV_CLASS(JVRefreshStateHeader, JVRefreshHeader)
public:
    static std::shared_ptr<JVRefreshStateHeader> headerWithRefreshingBlock(Block block);

    void setTitle(const std::string& title, JVRefreshState state);
    std::string titleForState(JVRefreshState state) const;
    std::shared_ptr<UILabel> stateLabel() const { return m_stateLabel; }
    std::shared_ptr<UILabel> lastUpdatedTimeLabel() const { return m_timeLabel; }

    void prepare() override;
    void placeSubviews() override;
    void setState(JVRefreshState state) override;

private:
    std::map<JVRefreshState, std::string> m_titles;
    std::shared_ptr<UILabel> m_stateLabel;
    std::shared_ptr<UILabel> m_timeLabel;
};
