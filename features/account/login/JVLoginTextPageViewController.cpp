#include "features/account/login/JVLoginTextPageViewController.h"

#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JVLoginTextPageViewController::JVLoginTextPageViewController(std::string title, std::string text)
    : m_pageTitle(std::move(title))
    , m_text(std::move(text))
{
}

void JVLoginTextPageViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setTitle(m_pageTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
    auto label = std::make_shared<UILabel>();
    label->setText(m_text);
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(JV_HexColor(0x495054));
    view()->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(view()).inset(20);
        make.top().equalTo(JV_NaviBarHeight() + 16);
    });
}
