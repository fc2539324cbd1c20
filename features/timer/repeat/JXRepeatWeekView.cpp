#include "features/timer/repeat/JXRepeatWeekView.h"

#include "features/timer/model/JVTimer.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXRepeatWeekView);

std::shared_ptr<JXRepeatWeekView> JXRepeatWeekView::withWeekDay(const CGRect& frame, int weekDay)
{
    auto names = JVTimer::weekArray();
    auto row = std::make_shared<JXRepeatWeekView>();
    row->setFrame(frame);
    row->build(weekDay >= 0 && std::size_t(weekDay) < names.size() ? names[std::size_t(weekDay)] : std::string(),
        JV_ScreenWidth() - 60);
    return row;
}

std::shared_ptr<JXRepeatWeekView> JXRepeatWeekView::withValue(const CGRect& frame, const std::string& text)
{
    auto row = std::make_shared<JXRepeatWeekView>();
    row->setFrame(frame);
    row->build(text, JV_ScreenWidth() - 70);
    return row;
}

void JXRepeatWeekView::build(const std::string& text, double labelWidth)
{
    setBackgroundColor(UIColor::whiteColor());
    m_nameLabel = std::make_shared<UILabel>();
    m_nameLabel->setFrame(CGRect::make(15, 14, labelWidth, 16));
    m_nameLabel->setFont(UIFont::systemFontOfSize(16));
    m_nameLabel->setTextColor(UIColor::colorWithHex(0x1E1E1E));
    m_nameLabel->setText(text);
    addSubview(m_nameLabel);
    m_selectedImageView = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jvsmart_selected"));
    m_selectedImageView->setFrame(CGRect::make(JV_ScreenWidth() - 35, 17, 13, 10));
    addSubview(m_selectedImageView);
    setSelected(false);
}

void JXRepeatWeekView::setSelected(bool selected)
{
    m_selected = selected;
    m_selectedImageView->setHidden(!selected);
}
