/*
 * Button i shows item i and carries the tag i + 1; the lookup by image name and the touch
 * callbacks both rely on that link. setItems rebuilds the buttons and leaves them disabled, after
 * which the by-name methods change their state, an unknown name simply matching no button. Touches
 * come back from the buttons and go on to the weakly held delegate with the item's action and
 * image name. Buttons get their frames only in layoutSubviews, and drawRect spaces its column
 * lines by the same screen width.
 */
#include "features/camera/classic/JVCameraPreviewGridView.h"

#include <map>

#include "platform/uikit/graphics/CGContext.h"
#include "uikit/core/JVUIKitFunctions.h"

// A perRow of 0 is raised to 1, because drawRect divides by it.
JVCameraPreviewGridView::JVCameraPreviewGridView(const CGRect& frame, std::size_t perRow)
    : UIView(frame)
    , m_perRow(std::max<std::size_t>(1, perRow))
{
    setBackgroundColor(UIColor::whiteColor());
    m_scrollView = std::make_shared<UIScrollView>(CGRect { 0, 0, frame.size.width, frame.size.height });
    m_scrollView->setBackgroundColor(UIColor::clearColor());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    addSubview(m_scrollView);
}

void JVCameraPreviewGridView::setItems(std::vector<JVCameraButtonModel> items)
{
    // State is saved by image name before the old buttons go. When two items share a name,
    // try_emplace keeps the first one's state, which is the button getButtonByName finds.
    std::map<std::string, std::pair<bool, bool>> kept;
    for (auto& b : m_buttons)
        kept.try_emplace(b->item().imageName, b->currentSelected(), !b->noPermission());
    // The old buttons must leave the scroll view before new ones join: the tags are reused, and
    // viewWithTag could otherwise return an old button.
    for (auto& b : m_buttons)
        b->removeFromSuperview();
    m_items = std::move(items);
    std::vector<std::shared_ptr<JVCameraButton>> buttons;
    // The grid must already be owned by a shared_ptr here, so setItems cannot be called from the
    // constructor.
    auto self = std::static_pointer_cast<JVCameraPreviewGridView>(shared_from_this());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto button = std::make_shared<JVCameraButton>(CGRect {}, m_items[i]);
        m_scrollView->addSubview(button);
        // Tags start at 1 because an untagged view has tag 0, which a lookup would confuse with
        // the first button.
        button->setTag(int(i + 1));
        button->setDelegate(self);
        if (auto found = kept.find(m_items[i].imageName); found != kept.end())
            button->setPermission_isSelect(found->second.second, found->second.first);
        // Nothing works until the owner enables it (a connected camera).
        button->disableButton();
        buttons.push_back(std::move(button));
    }
    m_buttons = std::move(buttons);
    setNeedsLayout();
    setNeedsDisplay();
}

void JVCameraPreviewGridView::layoutSubviews()
{
    CGSize size = bounds().size;
    m_scrollView->setFrame({ 0, 0, size.width, size.height });
    // Sized on every pass: a grid made before it had a height still scrolls.
    m_scrollView->setContentSize({ size.width, JVClassicFunctions::gridContentHeight(m_buttons.size(), m_perRow, size.height) });
    auto frames = JVClassicFunctions::gridFrames(m_buttons.size(), m_perRow, JV_ScreenWidth(), size.height);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame({ frames[i].x, frames[i].y, frames[i].width, frames[i].height });
    setNeedsDisplay();
}

void JVCameraPreviewGridView::drawRect(const CGRect&)
{
    auto context = UIGraphicsGetCurrentContext();
    if (!context)
        return;
    CGSize size = bounds().size;
    double width = JV_ScreenWidth();
    double row = size.height / 2;
    // Lines fall only between columns: with 4 to a row on a 400 point screen, at x = 100, 200 and
    // 300.
    for (std::size_t k = 1; k < m_perRow; ++k) {
        double x = double(k) * width / double(m_perRow);
        context->moveToPoint({ x, 0 });
        context->addLineToPoint({ x, size.height });
    }
    // The division rounds down and the end is included. With 4 to a row and a height of 200, 8
    // items give lines at 0, 100 and 200, while 5 items give 0 and 100.
    for (std::size_t k = 0; k <= m_items.size() / m_perRow; ++k) {
        context->moveToPoint({ 0, double(k) * row });
        context->addLineToPoint({ size.width, double(k) * row });
    }
    context->setStrokeColor(JV_HexColor(kSeparatorColor));
    context->setLineWidth(0.5);
    context->strokePath();
}

std::shared_ptr<JVCameraButton> JVCameraPreviewGridView::getButtonByName(const std::string& name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].imageName == name)
            return std::dynamic_pointer_cast<JVCameraButton>(m_scrollView->viewWithTag(int(i + 1)));
    return nullptr;
}

void JVCameraPreviewGridView::setEnabled(JVCameraButton& button, bool enabled)
{
    if (enabled)
        button.enableButton();
    else
        button.disableButton();
}

void JVCameraPreviewGridView::setAllButtonEnable(bool enabled)
{
    for (auto& b : m_buttons)
        setEnabled(*b, enabled);
}

void JVCameraPreviewGridView::setOtherButtonsEnable_except(bool enabled, const std::string& name)
{
    // The excepted button keeps the state it had. If no item has this name, except is null and
    // every button is changed.
    auto except = getButtonByName(name);
    for (auto& b : m_buttons)
        if (b != except)
            setEnabled(*b, enabled);
}

void JVCameraPreviewGridView::setButtons_enable(const std::vector<std::string>& names, bool enabled)
{
    for (const auto& name : names)
        enableButton(name, enabled);
}

void JVCameraPreviewGridView::enableButton(const std::string& name, bool enabled)
{
    if (auto b = getButtonByName(name))
        setEnabled(*b, enabled);
}

void JVCameraPreviewGridView::selectButton(const std::string& name, bool selected)
{
    auto b = getButtonByName(name);
    if (!b)
        return;
    if (selected)
        b->selectButton();
    else
        b->unSelectButton();
}

void JVCameraPreviewGridView::setPermissonWithName_isOn_isSelect(const std::string& name, bool permitted, bool selected)
{
    if (auto b = getButtonByName(name))
        b->setPermission_isSelect(permitted, selected);
}

bool JVCameraPreviewGridView::isSelected(const std::string& name) const
{
    auto b = getButtonByName(name);
    return b && b->currentSelected();
}

bool JVCameraPreviewGridView::isEnabled(const std::string& name) const
{
    auto b = getButtonByName(name);
    return b && b->isEnabled();
}

// An unknown name counts as not permitted, just as it counts as neither selected nor enabled in
// the two queries above.
bool JVCameraPreviewGridView::hasPermission(const std::string& name) const
{
    auto b = getButtonByName(name);
    return b && !b->noPermission();
}

// Runs the button's own touch handlers, so the delegate hears of it by the same path as for a
// finger. A disabled or unknown button does nothing.
void JVCameraPreviewGridView::press(const std::string& name)
{
    auto b = getButtonByName(name);
    if (!b || !b->isEnabled())
        return;
    b->touchesBegan({}, nullptr);
    b->touchesEnded({}, nullptr);
}

void JVCameraPreviewGridView::touchesBegin(JVCameraButton& button)
{
    // A tag of 0 wraps round to a huge index, so this one comparison rejects both untagged buttons
    // and tags past the end.
    auto index = std::size_t(button.tag() - 1);
    if (index >= m_items.size())
        return;
    // A copy, since the delegate may call setItems during the callback and replace the vector the
    // strings live in.
    auto item = m_items[index];
    if (auto d = m_delegate.lock())
        d->gridView_willTapAction(*this, item.action, item.imageName);
}

void JVCameraPreviewGridView::touchesEnded_isSelect(JVCameraButton& button, bool isSelect)
{
    auto index = std::size_t(button.tag() - 1);
    if (index >= m_items.size())
        return;
    auto item = m_items[index];
    // The delegate may drop its last reference to the grid while handling the tap; this keeps the
    // grid alive until the call returns.
    auto keep = shared_from_this();
    if (auto d = m_delegate.lock())
        d->gridView_didTapAction(*this, item.action, item.imageName, isSelect);
}
