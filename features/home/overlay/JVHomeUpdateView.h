#pragma once
// The full-screen view that covers the app while the account's data is
// upgraded in the cloud: updating (0), finished (1) or failed (2). Failed
// offers "reload" (back to updating, the owner's retry two seconds later)
// and "logout"; finished offers "cancel_tip", which closes the view.
//
//   auto overlay = std::make_shared<JVHomeUpdateView>(UIScreen::mainScreen()->bounds());
//   overlay->setReUpdateBlock([weak] { ... upgrade again ... });
//   window->addSubview(overlay);
//   ... on failure: overlay->showUpdatedView(2);  on success: overlay->closeUpdateView();
//
// "logout" asks the login service to sign out and goes away only once the
// sign-out happened ("JVUserDidLogOutNotification"): a failed sign-out
// (shown by the login service) leaves the user on the failed state with
// both ways out, never on an unguarded home screen.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "platform/uikit/view/UIView.h"

class JVHomeUpdateView : public UIView {
    JV_CLASS(JVHomeUpdateView, UIView)
public:
    enum Type : unsigned { Updating = 0, Finished = 1, Failed = 2 };

    explicit JVHomeUpdateView(CGRect frame = {});
    ~JVHomeUpdateView() override;

    const std::function<void()>& reUpdateBlock() const { return m_reUpdateBlock; }
    void setReUpdateBlock(std::function<void()> block) { m_reUpdateBlock = std::move(block); }
    unsigned type() const { return m_type; }

    void showUpdatedView(unsigned type);
    void reloadView();
    void closeUpdateView();
    void reUpdate();
    void signout();

private:
    void buildUpdating(double w, double h);
    void buildFinished(double w, double h);
    void buildFailed(double w, double h);

    std::function<void()> m_reUpdateBlock;
    unsigned m_type { Updating };
    std::shared_ptr<int> m_observer = std::make_shared<int>(0);
};
