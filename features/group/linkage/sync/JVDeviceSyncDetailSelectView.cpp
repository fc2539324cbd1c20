#include "features/group/linkage/sync/JVDeviceSyncDetailSelectView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncDetailSelectView);

namespace {
constexpr double kAnimation = 0.25;
constexpr double kNotchBottom = 34;
} // namespace

JVDeviceSyncDetailSelectView::JVDeviceSyncDetailSelectView()
    : m_contentView(std::make_shared<UIView>())
    , m_list(std::make_shared<UIView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->layer()->setShadowColor(UIColor::colorWithWhite(0, 0.1));
    m_contentView->layer()->setShadowOpacity(1);
    m_contentView->layer()->setShadowRadius(12);
    m_contentView->layer()->setShadowOffset({ 0, 4 });
    m_contentView->setAccessibilityIdentifier("sync_menu");
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_list->layer()->setCornerRadius(8);
    m_list->setClipsToBounds(true);
    m_contentView->addSubview(m_list);
    m_contentView->setClipsToBounds(false);
    addSubview(m_contentView);
}

void JVDeviceSyncDetailSelectView::showSelectDataWithPoint(CGPoint point, long currentRow, bool hasSync,
    std::vector<JarvoSmartSchemaModel> dataSource)
{
    if (point.x == m_showPoint.x && point.y == m_showPoint.y) {
        hideWithAnimated(true);
        return;
    }
    m_showPoint = point;
    m_currentRow = currentRow;
    m_dataSource = std::move(dataSource);
    if (hasSync) {
        JarvoSmartSchemaModel unlink;
        unlink.name = jv_localized("link_cancel");
        m_dataSource.push_back(unlink);
    }
    rebuildRows();
    if (m_dataSource.empty()) {
        hideWithAnimated(true);
        return;
    }
    m_contentHeight = double(m_dataSource.size()) * 43;
    double limit = bounds().size.height - (JV_IsNotchScreen() ? kNotchBottom : 0);
    double top = point.y + 15 + 8 + m_contentHeight > limit ? point.y - 15 - 8 - m_contentHeight : point.y + 23;
    m_contentView->setFrame({ point.x - kWidth / 2, top, kWidth, 0 });
    m_list->setFrame({ 0, 0, kWidth, m_contentHeight });
    std::weak_ptr<UIView> weak = m_contentView;
    const double height = m_contentHeight;
    UIView::animateWithDuration_animations(kAnimation, [weak, height] {
        if (auto content = weak.lock()) {
            CGRect f = content->frame();
            content->setFrame({ f.origin.x, f.origin.y, f.size.width, height });
        }
    });
    m_contentView->setClipsToBounds(true);
}

void JVDeviceSyncDetailSelectView::hideWithAnimated(bool animated)
{
    CGRect f = m_contentView->frame();
    if (!animated) {
        m_contentView->setFrame({ f.origin.x, f.origin.y, f.size.width, 0 });
        return;
    }
    std::weak_ptr<JVDeviceSyncDetailSelectView> weak = weakFromThis<JVDeviceSyncDetailSelectView>();
    UIView::animateWithDuration_animations_completion(kAnimation, [weak, f] {
        if (auto self = weak.lock())
            self->m_contentView->setFrame({ f.origin.x, f.origin.y, f.size.width, 0 });
    }, [weak](bool) {
        if (auto self = weak.lock())
            self->m_showPoint = {};
    });
}

void JVDeviceSyncDetailSelectView::rebuildRows()
{
    const auto rows = m_list->subviews();
    for (const auto& row : rows)
        row->removeFromSuperview();
    std::weak_ptr<JVDeviceSyncDetailSelectView> weak = weakFromThis<JVDeviceSyncDetailSelectView>();
    for (std::size_t i = 0; i < m_dataSource.size(); ++i) {
        auto row = UIButton::buttonWithType(UIButtonType::Custom);
        const auto& entry = m_dataSource[i];
        row->setTitle(entry.name.empty() ? entry.code : entry.name, UIControlStateNormal);
        // A long point name takes a smaller type before it would be cut short.
        for (double size = 13; size >= 9; --size) {
            row->titleLabel()->setFont(UIFont::systemFontOfSize(size));
            row->titleLabel()->setText(entry.name.empty() ? entry.code : entry.name);
            if (row->titleLabel()->sizeThatFits({ 1e6, kRowHeight }).width <= kWidth - 8)
                break;
        }
        row->setTitleColor(JV_HexColor(0x495054), UIControlStateNormal);
        row->setFrame({ 0, kRowHeight * double(i), kWidth, kRowHeight });
        row->setAccessibilityIdentifier("sync_menu_" + std::to_string(i));
        row->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->choose(i);
        }, UIControlEventTouchUpInside);
        m_list->addSubview(row);
        if (i + 1 < m_dataSource.size()) {
            auto line = std::make_shared<UIView>(CGRect { 10, kRowHeight * double(i + 1) - 0.5, kWidth - 20, 0.5 });
            line->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
            m_list->addSubview(line);
        }
    }
}

void JVDeviceSyncDetailSelectView::choose(std::size_t index)
{
    if (index >= m_dataSource.size())
        return;
    auto entry = m_dataSource[index];
    if (auto d = m_delegate.lock())
        d->detailSelectView_didSelectedAtModel(*this, entry);
    hideWithAnimated(true);
}

std::shared_ptr<UIView> JVDeviceSyncDetailSelectView::hitTest(CGPoint point, const UIEvent* event)
{
    if (isHidden() || !isUserInteractionEnabled())
        return nullptr;
    CGPoint inContent = convertPoint_toView(point, m_contentView.get());
    CGRect b = m_contentView->bounds();
    if (!isOpen() || inContent.x < 0 || inContent.y < 0 || inContent.x > b.size.width || inContent.y > b.size.height) {
        // A touch elsewhere closes the menu and reaches what lies below.
        if (isOpen())
            hideWithAnimated(false);
        return nullptr;
    }
    return UIView::hitTest(point, event);
}
