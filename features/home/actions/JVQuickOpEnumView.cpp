#include "features/home/actions/JVQuickOpEnumView.h"

#include "features/home/JVHomeDpTexts.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"


JVQuickOpEnumItemView::JVQuickOpEnumItemView(CGRect frame, const std::string& title)
    : UIView(CGRect::make(frame.origin.x, frame.origin.y, JVAlertView::suggestWidthWithStyle(JVAlertViewStyle::Alert),
          frame.size.height))
{
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(14));
    m_titleLabel->setTextColor(JV_HexColor(0x81828B));
    m_titleLabel->setText(title);
    m_checkedButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_checkedButton->setUserInteractionEnabled(false);
    m_checkedButton->setImage(UIImage::imageNamed("indexList.bundle/jv_home_enum_selected"), UIControlStateSelected);
    m_checkedButton->setImage(UIImage::imageNamed("indexList.bundle/jv_home_enum_unselected"), UIControlStateNormal);
    addSubview(m_titleLabel);
    addSubview(m_checkedButton);
}

void JVQuickOpEnumItemView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width, h = bounds().size.height;
    CGSize title = m_titleLabel->sizeThatFits({ w - 70, 16 });
    m_titleLabel->setFrame(CGRect::make(16, h / 2 - 8, title.width, 16));
    m_checkedButton->setFrame(CGRect::make(w - 16 - 22, h / 2 - 11, 22, 22));
}

void JVQuickOpEnumItemView::setChecked(bool checked)
{
    m_checkedButton->setSelected(checked);
    m_titleLabel->setTextColor(JV_HexColor(checked ? 0x22242C : 0x81828B));
}

bool JVQuickOpEnumItemView::isChecked() const { return m_checkedButton->isSelected(); }

void JVQuickOpEnumView::build()
{
    double width = JVAlertView::suggestWidthWithStyle(JVAlertViewStyle::Alert);
    JVHomeDpTexts texts = m_device ? JVHomeDpTexts::fromDevice(*m_device) : JVHomeDpTexts {};
    std::string current = jvsdk_toString(m_dpValue).value_or("");
    const auto& range = m_schema.property.range;
    std::weak_ptr<JVQuickOpEnumView> weak = weakFromThis<JVQuickOpEnumView>();
    for (std::size_t i = 0; i < range.size(); ++i) {
        auto title = texts.localizedDpValue(Value(range[i]), m_schema, true).value_or(range[i]);
        auto row = std::make_shared<JVQuickOpEnumItemView>(CGRect::make(0, kRowHeight * double(i), width, kRowHeight), title);
        row->setTag(int(i));
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget([weak, i](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->checkAtIndex(i);
        });
        row->addGestureRecognizer(tap);
        if (range[i] == current) {
            row->setChecked(true);
            m_checkedView = row;
        }
        m_subItemViews.push_back(row);
        addSubview(row);
    }
    setFrame(CGRect::make(frame().origin.x, frame().origin.y, width, kRowHeight * double(range.size())));
}

void JVQuickOpEnumView::checkAtIndex(std::size_t index)
{
    if (index >= m_subItemViews.size())
        return;
    if (m_checkedView)
        m_checkedView->setChecked(false);
    m_checkedView = m_subItemViews[index];
    m_checkedView->clickAnimation();
    m_checkedView->setChecked(true);
    m_dpValue = Value(m_schema.property.range[index]);
    report();
}
