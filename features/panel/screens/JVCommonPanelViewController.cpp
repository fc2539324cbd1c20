#include "features/panel/screens/JVCommonPanelViewController.h"

#include <mutex>

#include "features/panel/screens/JVPanelDpRow.h"
#include "features/panel/screens/JVPanelOfflineCover.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVCommonPanelViewController);
JV_INSTANCE_VARIABLES(JVCommonPanelViewController, m_tableView, m_offlineLabel)

namespace {

std::mutex& publisherLock()
{
    static std::mutex m;
    return m;
}

JVCommonPanelViewController::Publisher kitPublisher()
{
    return [](const std::string& devId, const std::string&, const Value& dps, JVCommonPanelViewController::Success success,
               JVCommonPanelViewController::Failure failure) {
        JVMessageHandleService::sharedInstance()->publishMessage(Value::dict({ { "dps", dps } }), devId, 5,
            std::move(success), std::move(failure));
    };
}

JVCommonPanelViewController::Publisher& publisher()
{
    static JVCommonPanelViewController::Publisher p = kitPublisher();
    return p;
}

const UIColorPtr& textColor()
{
    static auto c = UIColor::colorWithHex(0x303030);
    return c;
}

UIColorPtr pageBackground()
{
    return UIColor::colorWithHex(0xF4F4F4);
}

// One row: the numbered title on the left, the kind's control on the right.
class JVPanelBaseViewCell : public UITableViewCell {
    JV_CLASS(JVPanelBaseViewCell, UITableViewCell)
public:
    JVPanelBaseViewCell(JVPanelDpRow::Kind kind, std::string reuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
        , kind(kind)
    {
    }

    void build(CGFloat width)
    {
        contentView()->setBackgroundColor(pageBackground());
        bgView = std::make_shared<UIView>();
        bgView->setFrame(CGRectMake(0, 10, width, 64));
        bgView->setBackgroundColor(UIColor::whiteColor());
        contentView()->addSubview(bgView);

        numLabel = std::make_shared<UILabel>();
        numLabel->setFrame(CGRectMake(16, 17, 16, 16));
        numLabel->setBackgroundColor(UIColor::colorWithHex(0xFF5800));
        numLabel->layer()->setCornerRadius(8);
        numLabel->setFont(UIFont::systemFontOfSize(10));
        numLabel->setTextColor(UIColor::whiteColor());
        numLabel->setTextAlignment(NSTextAlignment::Center);
        bgView->addSubview(numLabel);

        titleLabel = std::make_shared<UILabel>();
        titleLabel->setFrame(CGRectMake(37, 15.5, 120, 19));
        titleLabel->setFont(UIFont::systemFontOfSize(17));
        titleLabel->setTextColor(textColor());
        bgView->addSubview(titleLabel);

        subTitleLabel = std::make_shared<UILabel>();
        subTitleLabel->setFrame(CGRectMake(15, 33, width / 2 - 15, 20));
        subTitleLabel->setFont(UIFont::systemFontOfSize(10));
        subTitleLabel->setTextColor(UIColor::colorWithHex(0x9B9B9B));
        bgView->addSubview(subTitleLabel);

        const CGRect box = CGRectMake(width - 15 - 150, (64 - 34) / 2.0, 150, 34);
        switch (kind) {
        case JVPanelDpRow::Kind::Bool:
            switchButton = std::make_shared<UISwitch>();
            switchButton->setFrame(CGRectMake(width - 15 - 51, (64 - 31) / 2.0, 51, 31));
            bgView->addSubview(switchButton);
            break;
        case JVPanelDpRow::Kind::Value: {
            plusButton = UIButton::buttonWithType(UIButtonType::Custom);
            plusButton->setImage(UIImage::imageNamed("jv_panel_plus"), UIControlStateNormal);
            plusButton->setAccessibilityLabel(jv_localized("jv_accessibility_increase"));
            plusButton->setFrame(CGRectMake(width - 25 - 15, (64 - 15) / 2.0, 15, 15));
            valueLabel = std::make_shared<UILabel>();
            valueLabel->setFrame(CGRectMake(width - 25 - 15 - 22 - 0.5 - 56, 0, 56, 64));
            valueLabel->setFont(UIFont::systemFontOfSize(18));
            valueLabel->setTextColor(textColor());
            valueLabel->setTextAlignment(NSTextAlignment::Center);
            valueLabel->setText("0");
            for (CGFloat x : { width - 25 - 15 - 22 - 0.5, width - 25 - 15 - 22 - 0.5 - 56 - 0.5 }) {
                auto line = std::make_shared<UIView>();
                line->setFrame(CGRectMake(x, 14, 0.5, 36));
                line->setBackgroundColor(UIColor::colorWithHex(0xDDDDDD));
                bgView->addSubview(line);
            }
            minButton = UIButton::buttonWithType(UIButtonType::Custom);
            minButton->setImage(UIImage::imageNamed("jv_panel_minus"), UIControlStateNormal);
            minButton->setAccessibilityLabel(jv_localized("jv_accessibility_decrease"));
            minButton->setFrame(CGRectMake(width - 25 - 15 - 22 - 1 - 56 - 22 - 15, (64 - 15) / 2.0, 15, 15));
            bgView->addSubview(plusButton);
            bgView->addSubview(valueLabel);
            bgView->addSubview(minButton);
            break;
        }
        case JVPanelDpRow::Kind::String:
        case JVPanelDpRow::Kind::Raw:
            textField = std::make_shared<UITextField>();
            textField->setFrame(box);
            textField->layer()->setBorderWidth(1);
            textField->layer()->setBorderColor(UIColor::colorWithHex(0xDDDDDD));
            textField->setPlaceholder("input");
            {
                textField->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 4, 34)));
                auto send = std::make_shared<UIView>(CGRectMake(0, 0, 34, 34));
                send->setBackgroundColor(UIColor::colorWithHex(0xFF5800));
                auto arrows = std::make_shared<UIImageView>(UIImage::imageNamed("jv_panel_arrows"));
                arrows->setContentMode(UIViewContentMode::Center);
                arrows->setFrame(CGRectMake(0, 0, 34, 34));
                send->addSubview(arrows);
                textField->setRightView(send);
            }
            bgView->addSubview(textField);
            break;
        case JVPanelDpRow::Kind::Enum:
        case JVPanelDpRow::Kind::Bitmap:
        case JVPanelDpRow::Kind::Other:
            boxView = std::make_shared<UIView>();
            boxView->setFrame(box);
            boxView->layer()->setBorderWidth(1);
            boxView->layer()->setBorderColor(UIColor::colorWithHex(0xDDDDDD));
            boxView->layer()->setCornerRadius(kind == JVPanelDpRow::Kind::Enum ? 4 : 0);
            if (kind != JVPanelDpRow::Kind::Enum)
                boxView->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
            valueLabel = std::make_shared<UILabel>();
            valueLabel->setFrame(CGRectMake(kind == JVPanelDpRow::Kind::Enum ? 10 : 4, 0, 150 - 26, 34));
            valueLabel->setFont(UIFont::systemFontOfSize(14));
            valueLabel->setTextColor(kind == JVPanelDpRow::Kind::Enum ? textColor() : UIColor::colorWithHex(0x303030, 0.5));
            valueLabel->setUserInteractionEnabled(kind == JVPanelDpRow::Kind::Enum);
            boxView->addSubview(valueLabel);
            if (kind == JVPanelDpRow::Kind::Enum) {
                chevron = std::make_shared<UIImageView>(UIImage::imageNamed("jv_panel_select"));
                chevron->setFrame(CGRectMake(150 - 10 - 6, (34 - 14) / 2.0, 6, 14));
                boxView->addSubview(chevron);
            }
            bgView->addSubview(boxView);
            break;
        }
    }

    JVPanelDpRow::Kind kind;
    std::size_t row { 0 };
    std::shared_ptr<UIView> bgView, boxView;
    std::shared_ptr<UILabel> numLabel, titleLabel, subTitleLabel, valueLabel;
    std::shared_ptr<UIImageView> chevron;
    std::shared_ptr<UISwitch> switchButton;
    std::shared_ptr<UIButton> plusButton, minButton;
    std::shared_ptr<UITextField> textField;
};

} // namespace

void JVCommonPanelViewController::setPublisher(Publisher p)
{
    std::lock_guard lock(publisherLock());
    // None set means the kit's again: a send must always have a road.
    publisher() = p ? std::move(p) : kitPublisher();
}

void JVCommonPanelViewController::viewDidLoad()
{
    JVBasePanelViewController::viewDidLoad();
    view()->setBackgroundColor(pageBackground());
    view()->addSubview(tableView());
    updateOfflineView();
}

std::shared_ptr<UITableView> JVCommonPanelViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<UITableView>(
            CGRectMake(0, JV_NaviBarHeight(), JV_ScreenWidth(), JV_ScreenHeight() - JV_NaviBarHeight()),
            UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(pageBackground());
        auto self = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
        m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    }
    return m_tableView;
}

std::shared_ptr<UILabel> JVCommonPanelViewController::offlineLabel()
{
    if (!m_offlineLabel)
        m_offlineLabel = JVPanelOfflineCover::make(CGRectMake(0, JV_NaviBarHeight(), JV_ScreenWidth(),
            JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight()));
    return m_offlineLabel;
}

void JVCommonPanelViewController::updateOfflineView()
{
    JVPanelOfflineCover::show(*view(), offlineLabel(), !(device() && device()->isOnline()));
}

long JVCommonPanelViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return device() ? static_cast<long>(device()->schemaArray().size()) : 0;
}

std::shared_ptr<UITableViewCell> JVCommonPanelViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    const auto schemas = device()->schemaArray();
    const std::size_t row = static_cast<std::size_t>(indexPath.row());
    const auto& schema = schemas.at(row);
    const auto kind = JVPanelDpRow::kindOf(schema);
    const std::string identifier = JVPanelDpRow::reuseIdentifier(kind);
    auto cell = std::dynamic_pointer_cast<JVPanelBaseViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<JVPanelBaseViewCell>(kind, identifier);
        cell->build(JV_ScreenWidth());
        std::weak_ptr<JVCommonPanelViewController> weak
            = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
        std::weak_ptr<JVPanelBaseViewCell> weakCell = cell;
        // Wired once per row object: a reused row never sends twice.
        if (cell->switchButton)
            cell->switchButton->addTarget([weak, weakCell](UIControl& control) {
                auto self = weak.lock();
                auto c = weakCell.lock();
                if (self && c)
                    self->switchAction(c->row, static_cast<UISwitch&>(control).isOn());
            }, UIControlEventValueChanged);
        if (cell->plusButton)
            cell->plusButton->addTarget([weak, weakCell](UIControl&) {
                if (auto self = weak.lock(); auto c = weakCell.lock())
                    self->stepAction(c->row, +1);
            }, UIControlEventTouchUpInside);
        if (cell->minButton)
            cell->minButton->addTarget([weak, weakCell](UIControl&) {
                if (auto self = weak.lock(); auto c = weakCell.lock())
                    self->stepAction(c->row, -1);
            }, UIControlEventTouchUpInside);
        if (kind == JVPanelDpRow::Kind::Enum)
            cell->valueLabel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, weakCell](UIGestureRecognizer&) {
                if (auto self = weak.lock(); auto c = weakCell.lock())
                    self->modeAction(c->row);
            }));
        if (cell->textField)
            cell->textField->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, weakCell](UIGestureRecognizer&) {
                if (auto self = weak.lock(); auto c = weakCell.lock())
                    self->textFieldAction(c->row, c->textField->text());
            }));
    }
    cell->row = row;
    Value value = device()->dps()[schema.dpId];
    switch (kind) {
    case JVPanelDpRow::Kind::Bool:
        cell->switchButton->setOn(value.boolValue());
        break;
    case JVPanelDpRow::Kind::String:
    case JVPanelDpRow::Kind::Raw:
        cell->textField->setText(JVPanelDpRow::shownText(schema, value));
        break;
    default:
        cell->valueLabel->setText(JVPanelDpRow::shownText(schema, value));
        break;
    }
    cell->numLabel->setText(std::to_string(row + 1));
    cell->titleLabel->setText(schema.name);
    cell->subTitleLabel->setText(JVPanelDpRow::subTitle(schema));
    return cell;
}

void JVCommonPanelViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath_animated(indexPath, true);
}

void JVCommonPanelViewController::switchAction(std::size_t row, bool on)
{
    const auto schemas = device()->schemaArray();
    if (row < schemas.size())
        publishDps(Value::dict({ { schemas[row].dpId, on } }));
}

void JVCommonPanelViewController::stepAction(std::size_t row, int direction)
{
    const auto schemas = device()->schemaArray();
    if (row >= schemas.size())
        return;
    const auto& schema = schemas[row];
    publishDps(Value::dict({ { schema.dpId, JVPanelDpRow::steppedValue(schema, device()->dps()[schema.dpId], direction) } }));
}

void JVCommonPanelViewController::modeAction(std::size_t row)
{
    const auto schemas = device()->schemaArray();
    if (row >= schemas.size())
        return;
    const auto schema = schemas[row];
    auto sheet = UIAlertController::alertControllerWithTitle(jv_localized("action_more"), std::nullopt,
        UIAlertControllerStyle::ActionSheet);
    std::weak_ptr<JVCommonPanelViewController> weak
        = std::static_pointer_cast<JVCommonPanelViewController>(shared_from_this());
    for (const auto& entry : schema.property.range)
        sheet->addAction(UIAlertAction::actionWithTitle(entry, UIAlertActionStyle::Default, [weak, schema, entry](UIAlertAction&) {
            if (auto self = weak.lock())
                self->publishDps(Value::dict({ { schema.dpId, entry } }));
        }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("action_cancel"), UIAlertActionStyle::Cancel, nullptr));
    presentViewController(sheet, true);
}

void JVCommonPanelViewController::textFieldAction(std::size_t row, const std::string& text)
{
    const auto schemas = device()->schemaArray();
    if (row < schemas.size() && !text.empty())
        publishDps(Value::dict({ { schemas[row].dpId, text } }));
}

void JVCommonPanelViewController::publishDps(const Value& dps)
{
    Publisher send;
    {
        std::lock_guard lock(publisherLock());
        send = publisher();
    }
    auto hudView = view();
    JXProgressUtils::showMessag(jv_localized("loading"), hudView);
    std::weak_ptr<UIView> weakView = hudView;
    send(device() ? device()->devId() : devId(), group() ? group()->groupId() : std::string(), dps,
        [weakView] {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, true);
        },
        [weakView](const NSError& error) {
            if (auto v = weakView.lock())
                JXProgressUtils::hideHUDForView(v, true);
            JXProgressUtils::showError(error);
        });
}

void JVCommonPanelViewController::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
}
