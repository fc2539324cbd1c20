#include "features/camera/classic/JVCameraPreviewGridView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"


JVCameraPreviewGridView::JVCameraPreviewGridView(const CGRect& frame, std::size_t perRow)
    : UIView(frame)
    , m_perRow(std::max<std::size_t>(1, perRow))
{
    setBackgroundColor(UIColor::whiteColor());
}

void JVCameraPreviewGridView::setItems(std::vector<JVClassicGridItem> items)
{
    std::map<std::string, std::pair<bool, bool>> kept;
    for (auto& c : m_cells) {
        kept[c.item.imageName] = { c.selected, c.permitted };
        c.button->removeFromSuperview();
    }
    m_cells.clear();
    m_items = std::move(items);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Cell c;
        c.item = m_items[i];
        c.button = std::make_shared<UIButton>();
        c.button->setTag(int(i + 1));
        if (auto image = jv_ipc_panel_imageNamed(c.item.imageName))
            c.button->setImage(image, UIControlStateNormal);
        c.button->setTitle(jv_localized(c.item.title), UIControlStateNormal);
        c.button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        c.button->setTitleColor(JV_HexColor(0x494947), UIControlStateNormal);
        c.button->setTitleColor(JV_HexColor(0x1585FB), UIControlStateSelected);
        c.button->setAccessibilityIdentifier(c.item.accessibilityIdentifier);
        c.button->setAccessibilityLabel(jv_localized(c.item.title));
        c.button->setEnabled(false);
        if (auto found = kept.find(c.item.imageName); found != kept.end()) {
            c.selected = found->second.first;
            c.permitted = found->second.second;
            c.button->setSelected(c.selected);
        }
        c.button->addTarget([this, i](UIControl&) { touchDown(i); }, UIControlEventTouchDown);
        c.button->addTarget([this, i](UIControl&) { touchUp(i); }, UIControlEventTouchUpInside);
        addSubview(c.button);
        m_cells.push_back(std::move(c));
    }
    setNeedsLayout();
}

void JVCameraPreviewGridView::layoutSubviews()
{
    auto frames = JVClassicFunctions::gridFrames(m_cells.size(), m_perRow, JV_ScreenWidth(), bounds().size.height);
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i].button->setFrame({ frames[i].x, frames[i].y, frames[i].width, frames[i].height });
}

JVCameraPreviewGridView::Cell* JVCameraPreviewGridView::cell(const std::string& name)
{
    for (auto& c : m_cells)
        if (c.item.imageName == name)
            return &c;
    return nullptr;
}

const JVCameraPreviewGridView::Cell* JVCameraPreviewGridView::cell(const std::string& name) const
{
    return const_cast<JVCameraPreviewGridView*>(this)->cell(name);
}

void JVCameraPreviewGridView::setAllButtonEnable(bool enabled)
{
    for (auto& c : m_cells)
        c.button->setEnabled(enabled);
}

void JVCameraPreviewGridView::enableButton(const std::string& name, bool enabled)
{
    if (auto* c = cell(name))
        c->button->setEnabled(enabled);
}

void JVCameraPreviewGridView::selectButton(const std::string& name, bool selected)
{
    if (auto* c = cell(name)) {
        c->selected = selected;
        c->button->setSelected(selected);
    }
}

void JVCameraPreviewGridView::setPermission(const std::string& name, bool permitted, bool selected)
{
    if (auto* c = cell(name)) {
        c->permitted = permitted;
        selectButton(name, selected);
    }
}

bool JVCameraPreviewGridView::isSelected(const std::string& name) const
{
    auto* c = cell(name);
    return c && c->selected;
}

bool JVCameraPreviewGridView::isEnabled(const std::string& name) const
{
    auto* c = cell(name);
    return c && c->button->isEnabled();
}

bool JVCameraPreviewGridView::hasPermission(const std::string& name) const
{
    auto* c = cell(name);
    return c && c->permitted;
}

std::shared_ptr<UIButton> JVCameraPreviewGridView::buttonNamed(const std::string& name) const
{
    auto* c = cell(name);
    return c ? c->button : nullptr;
}

void JVCameraPreviewGridView::press(const std::string& name)
{
    auto* c = cell(name);
    if (!c || !c->button->isEnabled())
        return;
    auto button = c->button;
    button->sendActionsForControlEvents(UIControlEventTouchDown);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

void JVCameraPreviewGridView::touchDown(std::size_t index)
{
    if (index >= m_cells.size())
        return;
    auto item = m_cells[index].item;
    if (auto d = m_delegate.lock())
        d->gridView_willTapAction(*this, item.action, item.imageName);
}

void JVCameraPreviewGridView::touchUp(std::size_t index)
{
    if (index >= m_cells.size() || !m_cells[index].permitted)
        return;
    auto item = m_cells[index].item;
    bool selected = m_cells[index].selected;
    if (item.needSelect) {
        selected = !selected;
        selectButton(item.imageName, selected);
    }
    if (auto d = m_delegate.lock())
        d->gridView_didTapAction(*this, item.action, item.imageName, selected);
}
