#pragma once
// The screen a signed-in user without a joined home sees over a blurred
// picture of the app. Without invitations it creates a default home at
// once, shows a loading animation meanwhile and a reload button when the
// creation fails. A user with pending invitations is not given a home
// unasked: the screen lists the invitations (each opens the join/decline
// dialog) beside a button that creates a home. The home screen takes the
// screen away once a joined home reaches the home list.
//
//   auto empty = std::make_shared<JVHomeIndexEmptyController>();
//   empty->setBackImage(snapshot);
//   nav->pushViewController(empty, false);
//
// Only one creation runs at a time: its buttons are off until it answered.
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JarvoSmartHomeManager;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

class JVHomeIndexEmptyController : public UIViewController {
    JV_CLASS(JVHomeIndexEmptyController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    enum State : unsigned { Loading = 0, Created = 1, Failed = 2, Invited = 3 };

    JVHomeIndexEmptyController();

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void setBackImage(const UIImagePtr& image);
    std::shared_ptr<UIImageView> backImageView() const { return m_backImageView; }
    void requestAddDefaultHome();
    void onClickRefresh();
    void setState(unsigned state);
    unsigned state() const { return m_state; }
    bool isCreating() const { return m_creating; }
    bool isAnimating() const { return m_isAnimating; }
    const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& invitations() const { return m_invitations; }
    // Reads the invitations from the cached home list and shows them, or
    // starts the creation when there are none.
    void initData();
    // Fetches the home list again and shows the invitations still open (a
    // declined one goes); the create button stays.
    void reloadInvitations();

    std::shared_ptr<UIButton> refreshBtn() const { return m_refreshBtn; }
    std::shared_ptr<UIButton> createBtn() const { return m_createBtn; }

private:
    void initView();
    void buildInvitations();
    void animated();
    void answered(bool ok);

    std::shared_ptr<UIImageView> m_backImageView;
    std::shared_ptr<UIView> m_loadingView, m_loadingContentView, m_errorView, m_inviteView;
    std::shared_ptr<UIImageView> m_loadingImageView, m_errorImageView;
    std::shared_ptr<UILabel> m_loadingLabel, m_errorLabel;
    std::shared_ptr<UIButton> m_refreshBtn, m_createBtn;
    std::shared_ptr<JarvoSmartHomeManager> m_manager;
    std::vector<std::shared_ptr<JarvoSmartHomeModel>> m_invitations;
    unsigned m_state { Loading };
    bool m_isAnimating { false };
    bool m_creating { false };
};
