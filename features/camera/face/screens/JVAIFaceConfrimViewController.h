#pragma once
// JVAIFaceConfrimViewController: the unconfirmed faces one card at a time
// over the face page (dark blur): reject or accept each; every answer goes
// to the cloud at once and moves to the next card. After the last card, or
// on close, the screen goes and the home's acquaintances are loaded again.
// Cards move only by answers, never by a swipe; with no faces loaded the
// answers do nothing.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/face/JVAIFacePresenter.h"
#include "features/camera/face/views/JVFaceConfirmView.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVAIFaceConfrimViewController : public UIViewController, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVAIFaceConfrimViewController, UIViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVAIFaceConfrimViewController();

    void setPresenter(std::shared_ptr<JVAIFacePresenter> presenter) { m_presenter = std::move(presenter); }
    const std::shared_ptr<JVAIFacePresenter>& presenter() const { return m_presenter; }
    // The card's size for a screen of this width.
    static CGSize cardSizeForScreenWidth(double width);

    void viewDidLoad() override;

    void rejectAction() { confirm(false); }
    void acceptAction() { confirm(true); }
    void closeAction();

    const std::shared_ptr<UIButton>& closeButton() const { return m_close; }
    const std::shared_ptr<UICollectionView>& strangerCollectionView() const { return m_cards; }
    const std::shared_ptr<JVFaceConfirmView>& markView() const { return m_mark; }

    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    // Each new count of unconfirmed faces redraws the cards and their total.
    void observePresenter();
    void confirm(bool accept);
    void nextFace();
    void leave();

    std::shared_ptr<JVAIFacePresenter> m_presenter;
    std::shared_ptr<UIButton> m_close;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_cards;
    std::shared_ptr<JVFaceConfirmView> m_mark;
};
