#include "features/camera/classic/JVSelectBellTypeView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"


JVSelectBellTypeView::JVSelectBellTypeView(const CGRect& frame)
{
    setFrame(frame);
    // Opaque: the panel behind would show through the choices.
    setBackgroundColor(UIColor::whiteColor());
    double w = frame.size.width, h = frame.size.height;
    double top = (h - JV_NaviBarHeight() - JV_TabBarHeight()) / 7;
    m_title = std::make_shared<UILabel>();
    m_title->setText(jv_localized("ipc_panel_setting_chime"));
    m_title->setFont(UIFont::boldSystemFontOfSize(30));
    m_title->setTextColor(JV_HexColor(0x030303));
    m_title->setFrame({ 25, top, w - 50, 40 });
    addSubview(m_title);
    m_subTitle = std::make_shared<UILabel>();
    m_subTitle->setText(jv_localized("ipc_panel_setting_chime_tips"));
    m_subTitle->setFont(UIFont::systemFontOfSize(16));
    m_subTitle->setTextColor(JV_HexColor(0x495054));
    m_subTitle->setNumberOfLines(2);
    m_subTitle->setFrame({ 25, top + 44, w - 50, 40 });
    addSubview(m_subTitle);
    auto titles = JVCameraBellService::getBellList();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // A row: its mark, its title and a hairline under it; the whole row takes the tap.
        auto row = std::make_shared<UIButton>();
        row->setAccessibilityIdentifier("jarvo_ipc_chime_" + std::to_string(i + 1));
        row->setAccessibilityLabel(titles[i]);
        row->addTarget([this, i](UIControl&) { selectRow(i); }, UIControlEventTouchUpInside);
        auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_unchecked"));
        mark->setHighlightedImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_checked"));
        mark->setContentMode(UIViewContentMode::Center);
        mark->setFrame({ 1, 0, kRowHeight, kRowHeight });
        row->addSubview(mark);
        auto title = std::make_shared<UILabel>();
        title->setText(titles[i]);
        title->setFont(UIFont::systemFontOfSize(15));
        title->setTextAlignment(NSTextAlignment::Left);
        row->addSubview(title);
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.05));
        line->setHidden(i + 1 == titles.size());
        row->addSubview(line);
        addSubview(row);
        m_rows.push_back(row);
        m_marks.push_back(mark);
        m_rowTitles.push_back(title);
        m_lines.push_back(line);
    }
    m_timeTitle = std::make_shared<UILabel>();
    m_timeTitle->setText(jv_localized("ipc_digital_chime_time"));
    m_timeTitle->setFont(UIFont::systemFontOfSize(15));
    m_timeTitle->setTextColor(JV_HexColor(0x030303));
    m_timeTitle->setHidden(true);
    addSubview(m_timeTitle);
    m_timeView = std::make_shared<JVSelectBellTimeView>(CGRect { 0, 0, 88, 40 });
    m_timeView->setTime(std::uint64_t(m_second));
    m_timeView->setHidden(true);
    addSubview(m_timeView);
    m_done = std::make_shared<UIButton>();
    m_done->setTitle(jv_localized("done"), UIControlStateNormal);
    m_done->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    m_done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_done->setBackgroundColor(JV_HexColor(0x1585FB));
    m_done->layer()->setCornerRadius(2);
    m_done->setAccessibilityIdentifier("jarvo_ipc_chime_done");
    m_done->setHidden(true);
    m_done->addTarget([this](UIControl&) { doAction(); }, UIControlEventTouchUpInside);
    addSubview(m_done);
    setHidden(true);
}

void JVSelectBellTypeView::setDpManager(std::shared_ptr<JarvoSmartCameraDPManager> dp)
{
    m_writer = JVCameraDPWriterOf(std::move(dp));
}

void JVSelectBellTypeView::layoutSubviews()
{
    UIVisualEffectView::layoutSubviews();
    refreshRows();
}

void JVSelectBellTypeView::refreshRows()
{
    double w = bounds().size.width, h = bounds().size.height;
    double y = m_subTitle->frame().origin.y + m_subTitle->frame().size.height + 5;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        bool chosen = std::int64_t(i + 1) == m_currentRow;
        double height = rowHeight(i);
        m_rows[i]->setSelected(chosen);
        m_rows[i]->setFrame({ 0, y, w, height });
        m_marks[i]->setHighlighted(chosen);
        m_rowTitles[i]->setFrame({ 65, 0, w - 65, kRowHeight });
        m_rowTitles[i]->setTextColor(JV_HexColor(0x303030)->colorWithAlphaComponent(chosen ? 1 : 0.5));
        m_lines[i]->setFrame({ 15, height - 1, w - 15, 1 });
        if (i == 1 && m_isExpand) {
            m_timeTitle->setFrame({ 65, y + 66, w - 201, 40 });
            m_timeView->setFrame({ w - 28 - 88, y + 66, 88, 40 });
        }
        y += rowHeight(i);
    }
    m_timeTitle->setHidden(!m_isExpand);
    m_timeView->setHidden(!m_isExpand);
    m_done->setFrame({ 24, h - 40 - 48, w - 48, 48 });
}

void JVSelectBellTypeView::show()
{
    m_timeView->setDelegate(std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this()));
    setHidden(false);
    m_shown = true;
    CGRect f = frame();
    f.origin.y = 0;
    setFrame(f);
    setNeedsLayout();
}

void JVSelectBellTypeView::removeView()
{
    m_shown = false;
    setHidden(true);
    removeFromSuperview();
}

void JVSelectBellTypeView::selectRow(std::size_t row)
{
    if (row >= m_rows.size() || std::int64_t(row + 1) == m_currentRow)
        return;
    m_done->setHidden(false);
    m_currentRow = std::int64_t(row + 1);
    m_isExpand = row == 1 && m_writer && m_writer->supportsDP(JarvoSmartCameraBellTimeDPName);
    m_timeView->setTime(std::uint64_t(m_second));
    refreshRows();
}

void JVSelectBellTypeView::doAction()
{
    auto model = m_device ? m_device->deviceModel() : nullptr;
    std::weak_ptr<JVSelectBellTypeView> weak = std::static_pointer_cast<JVSelectBellTypeView>(shared_from_this());
    auto closeAfter = [weak](const std::string& text) {
        JXProgressUtils::show(text, "", nullptr, 0.5f, [weak] {
            if (auto self = weak.lock())
                self->removeView();
        });
    };
    if (!model || !model->isOnline())
        return closeAfter(jv_localized("title_device_offline"));
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    JVCameraBellService::setBellTime(m_second, m_currentRow, m_writer,
        [weak] {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->removeView();
        },
        [closeAfter](const NSError&) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            closeAfter(jv_localized("fail"));
        });
}
