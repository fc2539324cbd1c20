#include "features/camera/cloud/views/JVCloudStorageStateView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCloudStorageStateView);

namespace {

std::shared_ptr<UILabel> centred(const char* key, double size, double alpha)
{
    auto label = std::make_shared<UILabel>();
    label->setText(jv_localized(key));
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::colorWithWhite(1, alpha));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

} // namespace

JVCloudStorageStateView::JVCloudStorageStateView(const CGRect& frame)
    : UIView(frame)
{
    m_title = centred("ipc_live_page_cstorage", 17, 0.6);
    m_sub = centred("ipc_live_page_cstorage_instructions", 12, 0.3);
    m_emptyText = centred("ipc_live_page_cstorage_no_data", 15, 0.5);
    m_button = std::make_shared<UIButton>();
    m_button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    m_button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_button->layer()->setBorderWidth(1);
    m_button->layer()->setBorderColor(UIColor::colorWithWhite(1, 0.45));
    m_button->layer()->setCornerRadius(19);
    m_button->setAccessibilityIdentifier("jarvo_ipc_cloud_strip_button");
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_sub, m_emptyText, m_button })
        addSubview(part);
    setIsOpen(false);
}

void JVCloudStorageStateView::setIsOpen(bool open)
{
    m_open = open;
    if (!open)
        noService();
}

void JVCloudStorageStateView::setIsEmpty(bool isEmpty)
{
    m_empty = isEmpty;
    if (isEmpty && m_open)
        empty();
}

// Each label takes the height its text needs, so a longer translation
// pushes the button down instead of running under it.
void JVCloudStorageStateView::noService()
{
    double w = JV_ScreenWidth();
    m_title->setHidden(false);
    m_sub->setHidden(false);
    m_emptyText->setHidden(true);
    CGSize title = m_title->sizeThatFits({ w, 1000 });
    m_title->setFrame({ (w - title.width) / 2, 51, title.width, title.height });
    CGSize sub = m_sub->sizeThatFits({ 200, 1000 });
    m_sub->setFrame({ (w - 200) / 2, m_title->frame().maxY() + 6, 200, sub.height });
    m_button->setFrame({ (w - 160) / 2, m_sub->frame().maxY() + 20, 160, 38 });
    m_button->setTitle(jv_localized("ipc_cstorage_button_open"), UIControlStateNormal);
}

void JVCloudStorageStateView::empty()
{
    double w = JV_ScreenWidth();
    m_title->setHidden(true);
    m_sub->setHidden(true);
    m_emptyText->setHidden(false);
    CGSize text = m_emptyText->sizeThatFits({ w - 30, 1000 });
    m_emptyText->setFrame({ (w - text.width) / 2, 80, text.width, text.height });
    m_button->setFrame({ (w - 202) / 2, m_emptyText->frame().maxY() + 12, 202, 38 });
    m_button->setTitle(jv_localized("ipc_live_page_cstorage_data"), UIControlStateNormal);
}
