#pragma once
// JVAddSceneGuidRecommendView: the sheet of recommended scenes at the
// bottom of the add-smart guide. Folded, only its handle shows; a tap on
// the handle or a drag pulls it up over the guide. It keeps no list: every
// reload reads the current home's recommended templates from the tab's
// list store, tap-to-run ones first, automations second, as cards in a
// collection under a title per section (JVAddSmartRecommendSceneCell,
// JVAddSmartRecommendAutoCell, JVSceneAutoRecommendTitleResuableView); it
// reads them once it is placed. A card's body opens the recommendation's
// detail page, its "+" the editor with it.
//
//   auto sheet = std::make_shared<JVAddSceneGuidRecommendView>(maxY, minY, (H - N) / 2);
//   sheet->setDelegate(guide);   // shows and hides the dim view behind it
//
// A drag moves the top between minY (open) and maxY (folded); a flick
// faster than 300 pt/s down folds it, one faster than 500 pt/s up opens
// it; a release above the decision line opens it, else it folds.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "features/scene/guide/JVShadowView.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class CAGradientLayer;
class JVAddSceneGuidRecommendView;
class UILabel;

class JVAddSceneGuidRecommendViewDelegate {
public:
    virtual ~JVAddSceneGuidRecommendViewDelegate() = default;
    virtual void JVAddSceneGuidRecommendViewshouldShowBlackDimView(JVAddSceneGuidRecommendView&) { }
    virtual void JVAddSceneGuidRecommendViewshouldHideBlackDimView(JVAddSceneGuidRecommendView&) { }
};

class JVAddSceneGuidRecommendView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
    JV_CLASS(JVAddSceneGuidRecommendView, UIView)
public:
    using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;
    static constexpr double kHandleHeight = 61;
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kFoldVelocity = 300;
    static constexpr double kOpenVelocity = -500;

    JVAddSceneGuidRecommendView(double moveMaxY = 0, double moveMinY = 0, double criticalY = 0);

    void setDelegate(std::weak_ptr<JVAddSceneGuidRecommendViewDelegate> d) { m_delegate = std::move(d); }

    // The current home's recommended templates, read afresh each time.
    static SceneList recommendSceneArr();
    static SceneList recommendAutoArr();
    static bool hasRecommendScene() { return !recommendSceneArr().empty(); }
    static bool hasRecommendAuto() { return !recommendAutoArr().empty(); }

    void unfoldRecommendView();
    void packUpRecommendView();
    void tapTopView();
    // One pan event: its vertical velocity (pt/s, down positive), the
    // translation since the last event, and its state.
    void drag(double velocityY, double translationY, UIGestureRecognizerState state);
    // Rebuilds the cards from the lists as they are now.
    void reloadData();
    // The card at this place opens its detail page; nothing past a list's end.
    void selectIndexPath(std::size_t section, std::size_t row);
    void addRecommendSceneInModel(const std::shared_ptr<JarvoSmartSceneModel>& scene);

    double movMaxY() const { return m_maxY; }
    double movMinY() const { return m_minY; }
    // The handle the sheet is dragged and tapped by.
    const std::shared_ptr<JVShadowView>& dragView() const { return m_dragView; }
    // The white fade over the folded sheet's first cards: added 0.2 s after
    // the sheet is folded (its maker asks once it is made), taken away at
    // once when it opens.
    const std::shared_ptr<CAGradientLayer>& whiteGradientLayer() const { return m_whiteGradient; }
    bool showsWhiteFade() const;
    void addDragViewGradientLayer();
    void removeDragViewGradientLayer();
    double criticalY() const { return m_criticalY; }
    bool didAddFakeBack() const { return m_didAddFakeBack; }
    std::size_t numberOfSections() const;
    // The cards: a JVAddSmartRecommendSceneCell or JVAddSmartRecommendAutoCell
    // each, under a JVSceneAutoRecommendTitleResuableView per section.
    const std::shared_ptr<UICollectionView>& contentCollectionView() const { return m_contentCollectionView; }

    void didMoveToSuperview() override;
    long numberOfSectionsInCollectionView(UICollectionView& view) override;
    long collectionView_numberOfItemsInSection(UICollectionView& view, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
        const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        UICollectionView& view, const std::string& kind, const NSIndexPath& indexPath) override;
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout& layout,
        const NSIndexPath& indexPath) override;
    std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView& view,
        UICollectionViewLayout& layout, long section) override;

private:
    void setTop(double y);
    void animateTop(double y, std::function<void()> completion = nullptr);
    void showFakeBlackBack();
    void removeFakeBackView();
    // Section 0 holds the tap-to-run templates when there are some.
    bool isSceneSection(long section) const;
    // The list of a section, or nullptr for none.
    const SceneList* listOf(std::size_t section, const SceneList& scenes, const SceneList& autos) const;

    double m_maxY { 0 }, m_minY { 0 }, m_criticalY { 0 };
    bool m_didAddFakeBack { false };
    std::weak_ptr<JVAddSceneGuidRecommendViewDelegate> m_delegate;
    std::shared_ptr<JVShadowView> m_dragView;
    std::shared_ptr<CAGradientLayer> m_whiteGradient;
    std::shared_ptr<UIView> m_topLine, m_midLine;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UICollectionView> m_contentCollectionView;
    bool m_listsSet { false };
};
