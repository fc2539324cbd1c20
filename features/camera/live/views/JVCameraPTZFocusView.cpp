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
constexpr double kColumns = 4;
} // namespace

JVCameraPTZFocusPointCell::JVCameraPTZFocusPointCell(const CGRect& frame)
    : UIView(frame)
{
    m_image = std::make_shared<UIImageView>();
    m_image->layer()->setCornerRadius(2);
    m_image->setClipsToBounds(true);
    m_image->setBackgroundColor(UIColor::colorWithWhite(1, 0.05));
    addSubview(m_image);
    m_highlight = std::make_shared<UIView>();
    m_highlight->setBackgroundColor(JV_HexColor(0x959595));
    m_highlight->layer()->setCornerRadius(2);
    m_highlight->setHidden(true);
    addSubview(m_highlight);
    m_name = std::make_shared<UILabel>();
    m_name->setFont(UIFont::systemFontOfSize(12));
    m_name->setTextColor(UIColor::colorWithWhite(1, 0.6));
    addSubview(m_name);
    // The buttons are the cell's own, so their actions never outlive it.
    m_select = std::make_shared<UIButton>();
    m_select->addTarget([this](UIControl&) {
        setSelected(true);
        setSelected(false);
        if (selectBlock)
            selectBlock();
    }, UIControlEventTouchUpInside);
    addSubview(m_select);
    m_editName = std::make_shared<UIButton>();
    m_editName->setAccessibilityIdentifier("jarvo_ipc_point_rename");
    m_editName->addTarget([this](UIControl&) {
        if (editNameBlock)
            editNameBlock();
    }, UIControlEventTouchUpInside);
    addSubview(m_editName);
}

void JVCameraPTZFocusPointCell::layoutSubviews()
{
    CGSize size = bounds().size;
    m_image->setFrame({ 0, 0, size.width, kThumbHeight });
    m_highlight->setFrame(m_image->frame());
    m_select->setFrame(m_image->frame());
    m_name->setFrame({ 0, 65, size.width, 16 });
    m_editName->setFrame({ 0, kThumbHeight, size.width, size.height - kThumbHeight });
}

void JVCameraPTZFocusPointCell::setName_image_encryptKey(const std::string& name, const std::string& image,
    const std::string& key)
{
    if (!name.empty())
        m_name->setText(name);
    if (image.empty())
        return;
    if (!key.empty())
        jv_setAESImageWithPath_encryptKey(m_image, image, key);
    else
        jv_setImageWithURL(m_image, image);
}

void JVCameraPTZFocusPointCell::setSelected(bool selected)
{
    if (selected) {
        m_highlight->setHidden(false);
        return;
    }
    // A tap flashes the snapshot grey for a moment.
    std::weak_ptr<UIView> weak = m_highlight;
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
    m_grid = std::make_shared<UIScrollView>();
    m_grid->setBackgroundColor(UIColor::clearColor());
    addSubview(m_grid);
    m_empty = std::make_shared<UILabel>();
    m_empty->setFont(UIFont::systemFontOfSize(15));
    m_empty->setTextColor(UIColor::colorWithWhite(1, 0.5));
    m_empty->setNumberOfLines(0);
    m_empty->setTextAlignment(NSTextAlignment::Center);
    m_empty->setText(jv_localized("ipc_live_pag_memory_point_no_data"));
    addSubview(m_empty);
    setFocusPoints({});
}

void JVCameraPTZFocusView::editAction()
{
    if (auto d = m_delegate.lock())
        d->PTZFocusViewEditBtnAction();
}

void JVCameraPTZFocusView::setFocusPoints(std::vector<JVCameraFocusPointModel> points)
{
    m_points = std::move(points);
    reloadData();
    bool none = m_points.empty();
    m_title->setHidden(none);
    m_edit->setHidden(none);
    m_grid->setHidden(none);
    m_empty->setHidden(!none);
}

void JVCameraPTZFocusView::reloadData()
{
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(m_grid->subviews()))
        if (dynamic_cast<JVCameraPTZFocusPointCell*>(sub.get()))
            sub->removeFromSuperview();
    // The cells live in the strip's grid, so their blocks never outlive it.
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        auto cell = std::make_shared<JVCameraPTZFocusPointCell>();
        const auto& point = m_points[i];
        cell->setName_image_encryptKey(point.name, point.pic, point.encryption);
        cell->setAccessibilityIdentifier("jarvo_ipc_point_" + point.mpId);
        cell->editNameBlock = [this, i] {
            if (auto d = m_delegate.lock(); d && i < m_points.size())
                d->editFocusPointName(m_points[i]);
        };
        cell->selectBlock = [this, i] {
            if (auto d = m_delegate.lock(); d && i < m_points.size())
                d->focusOnPoint(m_points[i]);
        };
        m_grid->addSubview(cell);
    }
    setNeedsLayout();
}

std::vector<std::shared_ptr<JVCameraPTZFocusPointCell>> JVCameraPTZFocusView::cells() const
{
    std::vector<std::shared_ptr<JVCameraPTZFocusPointCell>> found;
    for (const auto& sub : m_grid->subviews())
        if (auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointCell>(sub))
            found.push_back(cell);
    return found;
}

void JVCameraPTZFocusView::layoutSubviews()
{
    CGSize size = bounds().size;
    m_title->setFrame({ 10, 13, size.width - 10 - 48, 20 });
    m_edit->setFrame({ size.width - 7 - 34, 5, 34, 34 });
    double gridTop = 5 + 34 + 8;
    m_grid->setFrame({ 0, gridTop, size.width, std::max(0.0, size.height - gridTop) });
    m_empty->setFrame({ 20, 0, size.width - 40, size.height });
    // Four to a row: 10 pt at the sides, 5 between, 7 between rows.
    double item = (size.width - 20 - 21) / kColumns;
    auto cells = this->cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        double column = double(i % 4), row = double(i / 4);
        cells[i]->setFrame({ 10 + column * (item + 7), row * (JVCameraPTZFocusPointCell::kHeight + 7), item,
            JVCameraPTZFocusPointCell::kHeight });
    }
    double rows = double((cells.size() + 3) / 4);
    m_grid->setContentSize({ size.width, rows * (JVCameraPTZFocusPointCell::kHeight + 7) });
}
