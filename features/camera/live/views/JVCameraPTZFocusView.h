#pragma once
// JVCameraPTZFocusView: the memory-point tab of the live page: a title
// with an edit button over a collection of points, four to a row, each its
// snapshot and its name; selecting a point (a tap on its snapshot, which
// flashes grey) sends the camera there, a tap on a name renames it, the
// edit button opens the sheet that deletes. Without points it says so
// instead.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "features/camera/live/ptz/JVCameraFocusPointModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"

class JVCameraPTZFocusViewDelegate {
public:
    virtual ~JVCameraPTZFocusViewDelegate() = default;
    virtual void editFocusPointName(const JVCameraFocusPointModel& point) { (void)point; }
    virtual void focusOnPoint(const JVCameraFocusPointModel& point) { (void)point; }
    virtual void PTZFocusViewEditBtnAction() { }
};

class JVCameraPTZFocusPointCell : public UICollectionViewCell {
    JV_CLASS(JVCameraPTZFocusPointCell, UICollectionViewCell)
public:
    static constexpr double kHeight = 82;
    static constexpr const char* kReuseIdentifier = "focusPoint";
    JVCameraPTZFocusPointCell();
    // The name (when given) and the snapshot through the image cache, or
    // decrypted with `key`.
    void setName_image(const std::string& name, const std::string& image);
    void setName_image_encryptKey(const std::string& name, const std::string& image, const std::string& key);
    // Selected: the snapshot turns grey; deselected, it clears 0.1 s later.
    void setSelected(bool selected) override;
    void prepareForReuse() override;
    std::function<void()> editNameBlock;
    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_name; }
    const std::shared_ptr<UIButton>& editNameButton() const { return m_editName; }
    const std::shared_ptr<UIView>& highlightedView() const { return m_highlight; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_name;
    std::shared_ptr<UIButton> m_editName;
    std::shared_ptr<UIView> m_highlight;
};

class JVCameraPTZFocusView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
    JV_CLASS(JVCameraPTZFocusView, UIView)
public:
    explicit JVCameraPTZFocusView(const CGRect& frame = {});
    void setDelegate(std::weak_ptr<JVCameraPTZFocusViewDelegate> d) { m_delegate = std::move(d); }
    void setFocusPoints(std::vector<JVCameraFocusPointModel> points);
    const std::vector<JVCameraFocusPointModel>& focusPoints() const { return m_points; }
    void reloadData();
    void editAction();

    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIButton>& editButton() const { return m_edit; }
    const std::shared_ptr<UICollectionView>& focusPointCollectionView() const { return m_grid; }
    const std::shared_ptr<UILabel>& emptyLabel() const { return m_empty; }
    // The cells on screen, in the points' order.
    std::vector<std::shared_ptr<JVCameraPTZFocusPointCell>> cells() const;
    void layoutSubviews() override;

    // One section, one item a point.
    long collectionView_numberOfItemsInSection(UICollectionView&, long section) override;
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
        const NSIndexPath& indexPath) override;
    // Deselects at once and sends the camera to the point.
    void collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath) override;

private:
    // Data source and delegate once the strip is owned (not in its constructor).
    void adoptGrid();

    std::weak_ptr<JVCameraPTZFocusViewDelegate> m_delegate;
    std::vector<JVCameraFocusPointModel> m_points;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_edit;
    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::shared_ptr<UICollectionView> m_grid;
    std::shared_ptr<UILabel> m_empty;
};
