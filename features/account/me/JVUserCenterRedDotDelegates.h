#pragma once
// The four listeners of the "me" tab's business object: the tab badge, the
// message-centre and help-centre rows, and the tab screen's list.

class JVTabBarBadgeRefreshProtocol {
public:
    virtual ~JVTabBarBadgeRefreshProtocol() = default;
    virtual void didNotifyTabBarBadgeRefresh(bool show) = 0;
};

class JVMessageCenterRedDotRefreshProtocol {
public:
    virtual ~JVMessageCenterRedDotRefreshProtocol() = default;
    virtual void didNotifyMessageCenterRedDotRefresh(bool show) = 0;
};

class JVHelpCenterRedDotRefreshProtocol {
public:
    virtual ~JVHelpCenterRedDotRefreshProtocol() = default;
    virtual void didNotifyHelpCenterRedDotRefresh(bool show) = 0;
};

class JVUserCenterRefreshProtocol {
public:
    virtual ~JVUserCenterRefreshProtocol() = default;
    virtual void userCenterListShouldRefresh() = 0;
};
