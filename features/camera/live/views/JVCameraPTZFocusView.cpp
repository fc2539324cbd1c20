/*
 * Shows the memory points as a grid of snapshots with names, or a centred text when there are
 * none. The view is the grid's data source and delegate: m_points holds the list, cells are filled
 * from it by row, and taps go to a weakly held delegate as the point at that row. Tapping the
 * snapshot visits a point, while the area beneath it asks for a rename. The view must be owned by
 * a shared_ptr before the grid can be hooked up to it.
 */
#include "features/camera/live/views/JVCameraPTZFocusView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPTZFocusPointCell);
JV_REGISTER_CLASS(JVCameraPTZFocusView);

namespace {
constexpr double kThumbHeight = 59;
// With the view as wide as a 375 pt screen, a cell is (375 - 20 - 21) / 4 = 83.5 pt wide, which
// leaves 21 pt for three gaps of 7, above the layout's minimum of 5.
constexpr double kColumns = 4;
} // namespace

JVCameraPTZFocusPointCell::JVCameraPTZFocusPointCell()
{
    auto content = contentView();
    m_image = std::make_shared<UIImageView>();
    m_image->layer()->setCornerRadius(2);
    m_image->setClipsToBounds(true);
    m_image->setBackgroundColor(UIColor::colorWithWhite(1, 0.05));
    content->addSubview(m_image);
    m_highlight = std::make_shared<UIView>();
    m_highlight->setBackgroundColor(JV_HexColor(0x959595));
    m_highlight->layer()->setCornerRadius(2);
    m_highlight->setHidden(true);
    // The highlight covers the snapshot and must let touches through to the cell.
    m_highlight->setUserInteractionEnabled(false);
    content->addSubview(m_highlight);
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(12));
    m_name->setTextColor(UIColor::colorWithWhite(1, 0.6));
    content->addSubview(m_name);
    // The button is the cell's own, so its action never outlives it.
    m_editName = std::make_shared<UIButton>();
    m_editName->setAccessibilityIdentifier("jarvo_ipc_point_rename");
    m_editName->addTarget([this](UIControl&) {
        if (editNameBlock)
            editNameBlock();
    }, UIControlEventTouchUpInside);
    // Added after the name, so it lies on top of it and takes the taps there; a tap on the name
    // therefore renames and does not select the cell.
    content->addSubview(m_editName);
}

void JVCameraPTZFocusPointCell::prepareForReuse()
{
    UICollectionViewCell::prepareForReuse();
    // The setters below skip empty values, so without this clearing a reused cell could show the
    // last point's name or picture, or rename the wrong point.
    editNameBlock = nullptr;
    m_name->setText("");
    m_image->setImage(nullptr);
    m_highlight->setHidden(true);
}

void JVCameraPTZFocusPointCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    CGSize size = bounds().size;
    m_image->setFrame({ 0, 0, size.width, kThumbHeight });
    m_highlight->setFrame(m_image->frame());
    // The name starts 6 pt below the snapshot of 59.
    m_name->setFrame({ 0, 65, size.width, 16 });
    // Covers everything under the snapshot, not just the text line.
    m_editName->setFrame({ 0, kThumbHeight, size.width, size.height - kThumbHeight });
}

void JVCameraPTZFocusPointCell::setName_image(const std::string& name, const std::string& image)
{
    // An empty name or path leaves what the cell shows now; after prepareForReuse that is a blank.
    if (!name.empty())
        m_name->setText(name);
    if (!image.empty())
        jv_setImageWithURL(m_image, image);
}

// The same filling for a snapshot that comes with a key, which is passed on with the path.
void JVCameraPTZFocusPointCell::setName_image_encryptKey(const std::string& name, const std::string& image,
    const std::string& key)
{
    if (!name.empty())
        m_name->setText(name);
    if (!image.empty())
        jv_setAESImageWithPath_encryptKey(m_image, image, key);
}

void JVCameraPTZFocusPointCell::setSelected(bool selected)
{
    UICollectionViewCell::setSelected(selected);
    if (selected) {
        m_highlight->setHidden(false);
        return;
    }
    // A tap flashes the snapshot grey for a moment.
    std::weak_ptr<UIView> weak = m_highlight;
    // The view deselects a cell as soon as it is selected, so hiding at once would leave no
    // visible flash. The weak pointer lets the cell go away within the 0.1 s.
    DispatchQueue::main()->after(0.1, [weak] {
        if (auto highlight = weak.lock())
            highlight->setHidden(true);
    });
}

JVCameraPTZFocusView::JVCameraPTZFocusView(const CGRect& frame)
    : UIView(frame)
{
    m_title = std::make_shared<UILabel>();
    m_title->setTextColor(UIColor::colorWithWhite(1, 0.8));
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setText(jv_localized("ipc_panel_button_memory_point"));
    addSubview(m_title);
    m_edit = std::make_shared<UIButton>();
    m_edit->setImage(jv_ipc_panel_imageNamed("jv_camera_ptz_edit"), UIControlStateNormal);
    m_edit->setAccessibilityIdentifier("jarvo_ipc_point_edit");
    m_edit->setAccessibilityLabel(jv_localized("ipc_ptz_point_edit"));
    m_edit->addTarget([this](UIControl&) { editAction(); }, UIControlEventTouchUpInside);
    addSubview(m_edit);
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    m_layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
    m_layout->setMinimumLineSpacing(7);
    m_layout->setMinimumInteritemSpacing(5);
    // The 10 pt at each side are the 20 subtracted from the screen width in layoutSubviews.
    m_layout->setSectionInset({ 0, 10, 0, 10 });
    m_grid = std::make_shared<UICollectionView>(CGRect {}, m_layout);
    m_grid->registerClass<JVCameraPTZFocusPointCell>(JVCameraPTZFocusPointCell::kReuseIdentifier);
    m_grid->setAllowsMultipleSelection(false);
    m_grid->setShowsHorizontalScrollIndicator(false);
    m_grid->setShowsVerticalScrollIndicator(false);
    m_grid->setBackgroundColor(UIColor::clearColor());
    addSubview(m_grid);
    m_empty = std::make_shared<UILabel>();
    m_empty->setFont(UIFont::systemFontOfSize(15));
    m_empty->setTextColor(UIColor::colorWithWhite(1, 0.5));
    m_empty->setNumberOfLines(0);
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setText(jv_localized("ipc_live_pag_memory_point_no_data"));
    addSubview(m_empty);
    // Starts in the empty state. No shared_ptr owns the view during construction, so adoptGrid
    // returns early here and is tried again later.
    setFocusPoints({});
}

void JVCameraPTZFocusView::editAction()
{
    if (auto d = m_delegate.lock())
        d->PTZFocusViewEditBtnAction();
}

void JVCameraPTZFocusView::setFocusPoints(std::vector<JVCameraFocusPointModel> points)
{
    // Stored before the reload, because the grid's questions are answered from m_points.
    m_points = std::move(points);
    reloadData();
    bool none = m_points.empty();
    m_title->setHidden(none);
    m_edit->setHidden(none);
    m_grid->setHidden(none);
    // The text and the other three views are shown in turn, so one of the two states is visible
    // after every change of the list.
    m_empty->setHidden(!none);
}

// Makes the view the grid's data source and delegate once a shared_ptr to it exists. Called from
// reloadData and layoutSubviews, and does nothing once the data source is set.
void JVCameraPTZFocusView::adoptGrid()
{
    if (m_grid->dataSource())
        return;
    auto self = std::static_pointer_cast<JVCameraPTZFocusView>(weak_from_this().lock());
    if (!self)
        return;
    m_grid->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    m_grid->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
}

void JVCameraPTZFocusView::reloadData()
{
    adoptGrid();
    m_grid->setAllowsMultipleSelection(false);
    m_grid->reloadData();
    setNeedsLayout();
}

long JVCameraPTZFocusView::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    return section == 0 ? long(m_points.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> JVCameraPTZFocusView::collectionView_cellForItemAtIndexPath(UICollectionView& view,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointCell>(
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVCameraPTZFocusPointCell::kReuseIdentifier, indexPath));
    // A negative item would turn into a huge index and fail the range check below.
    auto index = std::size_t(indexPath.item());
    if (!cell || index >= m_points.size())
        return cell;
    const auto& point = m_points[index];
    // The presence of a key decides how the snapshot is loaded.
    if (!point.encryption.empty())
        cell->setName_image_encryptKey(point.name, point.pic, point.encryption);
    else
        cell->setName_image(point.name, point.pic);
    // A point with mpId "3" gets "jarvo_ipc_point_3"; points with an empty mpId share the bare
    // prefix.
    cell->setAccessibilityIdentifier("jarvo_ipc_point_" + point.mpId);
    // Weak, because the view owns the grid and the grid its cells; a strong pointer in the cell's
    // block would close a cycle.
    std::weak_ptr<JVCameraPTZFocusView> weak = std::static_pointer_cast<JVCameraPTZFocusView>(weak_from_this().lock());
    // The row, not the camera's number: points the camera never numbered
    // share an empty one.
    cell->editNameBlock = [weak, index] {
        // Looks the point up when tapped, so a row that has since dropped off the list does
        // nothing.
        auto self = weak.lock();
        auto d = self ? self->m_delegate.lock() : nullptr;
        if (d && index < self->m_points.size())
            d->editFocusPointName(self->m_points[index]);
    };
    return cell;
}

void JVCameraPTZFocusView::collectionView_didSelectItemAtIndexPath(UICollectionView& view, const NSIndexPath& indexPath)
{
    // Clears the selection right away, so the same point can be tapped again, and starts the
    // cell's delayed hiding of the highlight.
    view.deselectItemAtIndexPath_animated(indexPath, true);
    auto index = std::size_t(indexPath.item());
    if (auto d = m_delegate.lock(); d && index < m_points.size())
        d->focusOnPoint(m_points[index]);
}

std::vector<std::shared_ptr<JVCameraPTZFocusPointCell>> JVCameraPTZFocusView::cells() const
{
    // Lays the grid out first, as cells come into being during its layout. Rows without a cell,
    // such as those scrolled out of sight, are left out, so a position in the result need not be
    // the row.
    m_grid->layoutIfNeeded();
    std::vector<std::shared_ptr<JVCameraPTZFocusPointCell>> found;
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointCell>(m_grid->cellForItemAtIndexPath(
                NSIndexPath::indexPathForItem_inSection(long(i), 0))))
            found.push_back(cell);
    return found;
}

void JVCameraPTZFocusView::layoutSubviews()
{
    // A second chance to hook up the grid, for a view that has had no new list since its
    // construction.
    adoptGrid();
    CGSize size = bounds().size;
    // Ends 48 pt before the right edge, 7 pt short of the edit button, which starts at 41.
    m_title->setFrame({ 10, 13, size.width - 10 - 48, 20 });
    m_edit->setFrame({ size.width - 7 - 34, 5, 34, 34 });
    // 47 pt: the edit button's top and height, then a gap of 8. In a view lower than that the
    // grid's height is held at 0.
    double gridTop = 5 + 34 + 8;
    m_grid->setFrame({ 0, gridTop, size.width, std::max(0.0, size.height - gridTop) });
    // Spans the full height, since title and grid are hidden whenever this text shows.
    m_empty->setFrame({ 20, 0, size.width - 40, size.height });
    // Four to a row: 10 pt at the sides, the rest shared as gaps.
    m_layout->setItemSize({ std::max(0.0, (JV_ScreenWidth() - 20 - 21) / kColumns), JVCameraPTZFocusPointCell::kHeight });
}
