#include "uikit/refresh/JVRefreshStateHeader.h"

#include "platform/uikit/controls/UILabel.h"

JV_REGISTER_CLASS(JVRefreshStateHeader);

std::shared_ptr<JVRefreshStateHeader> JVRefreshStateHeader::headerWithRefreshingBlock(Block block)
{
    auto header = std::make_shared<JVRefreshStateHeader>();
    header->setRefreshingBlock(std::move(block));
    header->ensurePrepared();
    return header;
}

void JVRefreshStateHeader::prepare()
{
    JVRefreshHeader::prepare();
    auto make = [this](double size) {
        auto label = std::make_shared<UILabel>();
        label->setFont(UIFont::boldSystemFontOfSize(size));
        label->setTextColor(UIColor::colorWithWhite(0.35));
        label->setTextAlignment(NSTextAlignment::Center);
        addSubview(label);
        return label;
    };
    m_stateLabel = make(14);
    m_timeLabel = make(12);
}

void JVRefreshStateHeader::setTitle(const std::string& title, JVRefreshState state)
{
    m_titles[state] = title;
    if (m_stateLabel)
        m_stateLabel->setText(titleForState(this->state()));
}

std::string JVRefreshStateHeader::titleForState(JVRefreshState state) const
{
    auto it = m_titles.find(state);
    return it == m_titles.end() ? std::string() : it->second;
}

void JVRefreshStateHeader::setState(JVRefreshState state)
{
    JVRefreshHeader::setState(state);
    if (m_stateLabel)
        m_stateLabel->setText(titleForState(this->state()));
}

void JVRefreshStateHeader::placeSubviews()
{
    JVRefreshHeader::placeSubviews();
    CGRect b = bounds();
    if (m_timeLabel->isHidden()) {
        m_stateLabel->setFrame(b);
    } else {
        m_stateLabel->setFrame(CGRect::make(0, 0, b.width(), b.height() / 2));
        m_timeLabel->setFrame(CGRect::make(0, b.height() / 2, b.width(), b.height() / 2));
    }
}
