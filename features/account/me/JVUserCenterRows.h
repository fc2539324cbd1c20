#pragma once
// The "me" tab's three row kinds, made by name by the table builder: the
// avatar row (picture, nickname, account), the spacer, and the entry row
// with its red dot. The entry rows of the message and help centres listen
// for their dots through JVSmartUserCenterBiz.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/account/me/JVUserCenterRedDotDelegates.h"
#include "uikit/table/JVTableViewCell.h"

class UIImageView;
class UILabel;

class JVUserAvatarTableViewCell : public JVTableViewCell {
    JV_CLASS(JVUserAvatarTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitleLabel; }
    std::shared_ptr<UIImageView> iconView() const { return m_iconView; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subTitleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVUserBlackTableViewCell : public JVTableViewCell {
    JV_CLASS(JVUserBlackTableViewCell, JVTableViewCell)
public:
    void cellWillAppear() override;
};

class JVUserItemTableViewCell : public JVTableViewCell,
                                public JVMessageCenterRedDotRefreshProtocol,
                                public JVHelpCenterRedDotRefreshProtocol {
    JV_CLASS(JVUserItemTableViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;
    void layoutSubviews() override;

    bool isMessageCenterCell() const;
    bool isHelpCenterCell() const;
    void didNotifyMessageCenterRedDotRefresh(bool show) override;
    void didNotifyHelpCenterRedDotRefresh(bool show) override;

    bool isRefresh() const { return m_isRefresh; }
    std::shared_ptr<UIView> redPoint() const { return m_redPoint; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    Value record() const;
    void showDot(bool show);

    bool m_isRefresh { false };
    std::shared_ptr<UIView> m_redPoint;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
