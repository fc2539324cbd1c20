#pragma once
// JVSceneIndexNaviBarLeftView: the left of the Smart tab's top bar: the
// current home's name with the switcher's arrow, or (for a user without a
// home of their own, or with only the untouched default one) the user's
// round avatar. A tap on the name calls the owner's block (the home
// switcher); a tap on the avatar opens the account page ("user").
//
//   left->setButtonDidClicked([] { homes->showHomeManageView(); });
//   left->updateTitle_andHomeId("Flat", 7);      // name mode
//   left->updateImageUrl(user->headIconUrl());    // avatar mode
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "sdk/device/Objects/JarvoSmartHome.h"

class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class JVSceneIndexNaviBarLeftView : public UIView, public JarvoSmartHomeDelegate {
    JV_CLASS(JVSceneIndexNaviBarLeftView, UIView)
public:
    JVSceneIndexNaviBarLeftView();

    // Titles the view with the current home and follows that home's news
    // (a rename from another phone), while it is the one shown.
    void initHome();
    void homeDidUpdateInfo(JarvoSmartHome& home) override;

    void setButtonDidClicked(std::function<void()> block) { m_buttonDidClicked = std::move(block); }
    // Name mode; an empty name keeps the old title.
    void updateTitle_andHomeId(const std::string& name, std::int64_t homeId);
    // Avatar mode, the default picture until the user's arrives.
    void updateImageUrl(const std::string& url);
    // A home's new details: retitles while that home is the one shown.
    void homeDidUpdateInfo(std::int64_t homeId, const std::string& name);

    void tap();
    void pushUserInfoVC();

    std::int64_t homeId() const { return m_homeId; }
    bool showsAvatar() const;
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIImageView>& arrawImageView() const { return m_arrow; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }

    void layoutSubviews() override;

private:
    std::function<void()> m_buttonDidClicked;
    std::int64_t m_homeId { 0 };
    std::shared_ptr<JarvoSmartHome> m_home;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_arrow, m_icon;
    std::shared_ptr<UITapGestureRecognizer> m_tapGes, m_pushUserVCGes;
};
