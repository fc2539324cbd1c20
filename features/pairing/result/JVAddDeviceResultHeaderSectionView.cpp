#include "features/pairing/result/JVAddDeviceResultHeaderSectionView.h"

#include <algorithm>

#include "features/pairing/model/JVPairingText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_ABSTRACT_CLASS(JVAddDeviceResultHeaderSectionView);

namespace {

double headerUnit()
{
    return JV_ScreenWidth() / 375;
}

std::shared_ptr<UILabel> headerLabel(double size, std::uint32_t colour, bool semibold = false)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(semibold ? UIFont::systemFontOfSize_weight(size, UIFontWeight::Semibold) : UIFont::systemFontOfSize(size));
    label->setTextColor(JV_HexColor(colour));
    return label;
}

// A device the cloud gave no name is still named on the list.
std::string shownName(const std::string& name)
{
    return name.empty() ? jv_localized("jv_activator_result_device") : name;
}

} // namespace

JVAddDeviceResultHeaderSectionView::JVAddDeviceResultHeaderSectionView(std::string reuseIdentifier)
    : JVAHeaderSectionBaseView(std::move(reuseIdentifier))
{
}

std::shared_ptr<JVAddDeviceResultHeaderSectionView> JVAddDeviceResultHeaderSectionView::initWithReuseIdentifier(std::string reuseIdentifier)
{
    auto view = std::make_shared<JVAddDeviceResultHeaderSectionView>(std::move(reuseIdentifier));
    view->setupUI();
    view->addClickEvent();
    return view;
}

void JVAddDeviceResultHeaderSectionView::setupUI()
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    m_titleLabel = headerLabel(18, 0x22242C, true);
    m_titleLabel->setHidden(true);
    m_iconView = std::make_shared<UIImageView>();
    m_iconView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_iconView->layer()->setCornerRadius(8);
    m_iconView->setClipsToBounds(true);
    m_statusView = std::make_shared<UIImageView>();
    m_nameLabel = headerLabel(16, 0x495054);
    m_desLabel = headerLabel(13, 0x81828B);
    m_desLabel->setNumberOfLines(0);
    m_desLabel->setText(jv_localized("jv_report_pairing_issue"));
    m_renameView = UIButton::buttonWithType(UIButtonType::Custom);
    m_renameView->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_adddevice_rename"), UIControlStateNormal);
    m_renameView->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Clear, over the line under the name.
    m_errorAction = UIButton::buttonWithType(UIButtonType::Custom);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>> { m_titleLabel, m_iconView, m_statusView, m_nameLabel,
             m_desLabel, m_renameView, m_errorAction })
        contentView()->addSubview(view);
}

void JVAddDeviceResultHeaderSectionView::addClickEvent()
{
    std::weak_ptr<JVAddDeviceResultHeaderSectionView> weak = weakFromThis<JVAddDeviceResultHeaderSectionView>();
    m_nameLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->renameHandle();
    }));
    m_renameView->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->renameHandle();
    }, UIControlEventTouchUpInside);
    m_errorAction->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->gotoFeedbackVC_resultModel(*self, self->m_model);
    }, UIControlEventTouchUpInside);
}

void JVAddDeviceResultHeaderSectionView::renameHandle()
{
    if (!renamable(m_model))
        return;
    if (auto delegate = m_delegate.lock())
        delegate->modifyDeviceNameInView(*this);
}

bool JVAddDeviceResultHeaderSectionView::renamable(const JVAddDeviceResultModel& model)
{
    return !model.error || model.error->message().empty();
}

std::string JVAddDeviceResultHeaderSectionView::badgeName(const JVAddDeviceResultModel& model)
{
    bool failed = model.isBoundElsewhere() || !renamable(model);
    return failed ? "Activator.bundle/jv_add_error_tip" : "Activator.bundle/jv_add_success_tip";
}

NSAttributedString JVAddDeviceResultHeaderSectionView::resultText(const JVAddDeviceResultModel& model)
{
    auto font = UIFont::systemFontOfSize(13);
    if (model.isBoundElsewhere()) {
        // The reason and "could not be added" in grey, then the feedback link.
        auto style = std::make_shared<NSMutableParagraphStyle>();
        style->setMinimumLineHeight(font->pointSize() * 1.5);
        NSAttributedString text;
        text.appendString(model.error->message() + jv_localized("config_activator_fail"),
            { .font = font, .foregroundColor = JV_HexColor(0xA2A3AA), .paragraphStyle = style });
        text.appendString(jv_localized("config_fail_feedback"),
            { .font = font, .foregroundColor = JV_HexColor(0x2374CC), .paragraphStyle = style, .underlineStyle = 1 });
        return text;
    }
    std::string reason = model.error ? model.error->message() : std::string();
    return jv_pairingText(reason.empty() ? jv_localized("config_device_success") : reason, font, 0);
}

void JVAddDeviceResultHeaderSectionView::setResultModel(const JVAddDeviceResultModel& model)
{
    m_model = model;
    jv_setImageWithURL(m_iconView, model.iconUrl, UIImage::imageWithColor(JV_HexColor(0xF8F8F8), { 48, 48 }));
    m_nameLabel->setText(shownName(model.name));
    m_desLabel->setAttributedText(resultText(model));
    m_desLabel->setTextAlignment(NSTextAlignment::Left);
    m_statusView->setImage(UIImage::imageNamed(badgeName(model)));
    bool canRename = renamable(model);
    m_renameView->setHidden(!canRename);
    m_renameView->setUserInteractionEnabled(canRename);
    m_nameLabel->setUserInteractionEnabled(canRename);
    const std::string& id = model.devId;
    m_nameLabel->setAccessibilityIdentifier("activator_result_name_" + id);
    m_renameView->setAccessibilityIdentifier("activator_result_rename_" + id);
    m_desLabel->setAccessibilityIdentifier("activator_result_text_" + id);
    m_iconView->setAccessibilityIdentifier("activator_result_icon_" + id);
    m_errorAction->setAccessibilityIdentifier("activator_result_failure_" + id);
    m_statusView->setAccessibilityIdentifier(
        std::string(badgeName(model).ends_with("error_tip") ? "activator_result_badge_error_" : "activator_result_badge_success_") + id);
    setNeedsLayout();
}

void JVAddDeviceResultHeaderSectionView::showSuccessOrFailureTips(bool show, bool success)
{
    m_showTitle = show;
    m_titleLabel->setHidden(!show);
    m_titleLabel->setText(jv_localized(success ? "config_add_success" : "group_device_add_fail"));
    m_titleLabel->setFont(success ? UIFont::systemFontOfSize_weight(18, UIFontWeight::Semibold) : UIFont::systemFontOfSize(13));
    m_titleLabel->setTextColor(JV_HexColor(success ? 0x22242C : 0x81828B));
    setNeedsLayout();
}

void JVAddDeviceResultHeaderSectionView::updateContent(const std::string& name)
{
    m_model.name = name;
    m_nameLabel->setText(shownName(name));
    setNeedsLayout();
}

double JVAddDeviceResultHeaderSectionView::heightForWidth(double width) const
{
    double u = headerUnit();
    double titleBottom = m_showTitle ? 26 * u + m_titleLabel->sizeThatFits({ width - 40 * u, 1000 }).height : 0;
    double iconTop = titleBottom + (m_showTitle ? 20 * u : 34 * u);
    double textLeft = 20 * u + 48 * u + 10 * u;
    double textHeight = m_desLabel->sizeThatFits({ std::max(0.0, width - textLeft - 20 * u), 1000 }).height;
    double textBottom = iconTop + 24 * u + 2 * u + textHeight;
    return std::max(iconTop + 48 * u, textBottom) + 19 * u;
}

void JVAddDeviceResultHeaderSectionView::layoutSubviews()
{
    JVAHeaderSectionBaseView::layoutSubviews();
    double u = headerUnit();
    double width = bounds().size.width;
    double titleHeight = m_showTitle ? m_titleLabel->sizeThatFits({ width - 40 * u, 1000 }).height : 0;
    m_titleLabel->setFrame(CGRect::make(20 * u, m_showTitle ? 26 * u : 0, width - 40 * u, titleHeight));
    double iconTop = (m_showTitle ? 26 * u + titleHeight : 0) + (m_showTitle ? 20 * u : 34 * u);
    CGRect icon = CGRect::make(20 * u, iconTop, 48 * u, 48 * u);
    m_iconView->setFrame(icon);
    m_statusView->setFrame(CGRect::make(icon.maxX() + 4 * u - 22 * u, icon.origin.y - 2 * u, 22 * u, 22 * u));
    double left = icon.maxX() + 10 * u;
    double middle = icon.origin.y + icon.size.height / 2;
    double renameRoom = m_renameView->isHidden() ? 0 : 8 * u + 16 * u;
    double nameWidth = std::min(m_nameLabel->sizeThatFits({ 1000, 30 }).width, std::max(0.0, width - 20 * u - renameRoom - left));
    double nameHeight = m_nameLabel->sizeThatFits({ nameWidth, 30 }).height;
    m_nameLabel->setFrame(CGRect::make(left, middle - 2 * u - nameHeight, nameWidth, nameHeight));
    m_renameView->setFrame(CGRect::make(left + nameWidth + 8 * u, middle - 2 * u - 16 * u, 16 * u, 16 * u));
    double textWidth = std::max(0.0, width - left - 20 * u);
    double textHeight = m_desLabel->sizeThatFits({ textWidth, 1000 }).height;
    CGRect text = CGRect::make(left, middle + 2 * u, textWidth, textHeight);
    m_desLabel->setFrame(text);
    m_errorAction->setFrame(text);
}
