#include "uikit/dialog/JVAlertPickrView.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "uikit/base/JXKitTheme.h"

JV_REGISTER_CLASS(JVAlertPickrView);

JVAlertPickrView::JVAlertPickrView(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(JXKitTheme::current().app_bg_color);
    addTitleView();
    addPickerView();
    addCancelButton();
    addConfirmButton();
}

void JVAlertPickrView::addTitleView()
{
    double w = frame().width(), h = frame().height();
    auto lineColor = JXKitTheme::current().list_line_color;
    auto band = std::make_shared<UIView>(CGRect::make(0, 0, w, 48));
    band->setBackgroundColor(UIColor::whiteColor());
    auto top = std::make_shared<UIView>(CGRect::make(0, 0, w, 0.5));
    top->setBackgroundColor(lineColor);
    band->addSubview(top);
    m_titleLabel = std::make_shared<UILabel>(CGRect::make(0, 0, w, 48));
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    if (auto c = JXKitTheme::current().list_secondary_color)
        m_titleLabel->setTextColor(c);
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    band->addSubview(m_titleLabel);
    auto bottom = std::make_shared<UIView>(CGRect::make(0, h - 0.5, w, 0.5));
    bottom->setBackgroundColor(lineColor);
    band->addSubview(bottom);
    addSubview(band);
}

void JVAlertPickrView::addPickerView()
{
    double w = frame().width();
    auto area = std::make_shared<UIView>(CGRect::make(0, 49, w, 164));
    area->setBackgroundColor(UIColor::whiteColor());
    m_pickerView = std::make_shared<UIPickerView>(CGRect::make(10, 0, w - 20, 164));
    m_pickerView->setBackgroundColor(UIColor::whiteColor());
    area->addSubview(m_pickerView);
    addSubview(area);
}

std::shared_ptr<UIButton> JVAlertPickrView::makeButton(const CGRect& frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(20));
    button->setTitleColor(JXKitTheme::current().list_primary_color ? JXKitTheme::current().list_primary_color
                                                                   : UIColor::blackColor(),
        UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->setClipsToBounds(true);
    addSubview(button);
    return button;
}

void JVAlertPickrView::addCancelButton()
{
    double w = frame().width(), h = frame().height();
    m_cancelButton = makeButton(CGRect::make(0, h - 48, w / 2, 48));
}

void JVAlertPickrView::addConfirmButton()
{
    double w = frame().width(), h = frame().height();
    m_confirmButton = makeButton(CGRect::make(w / 2, h - 48, w / 2, 48));
}
