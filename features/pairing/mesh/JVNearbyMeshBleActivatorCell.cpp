/*
 * Builds one row of a mesh activation list and repaints it as its node's status changes. The
 * subviews are made once, in build(); setDeviceModel_withIndex then fills them from the entry and
 * the two flags set beforehand, and layoutSubviews places them. A tap on the button reaches
 * tapButton(), which acts on the entry and row stored by the last fill. It either passes them to
 * the weakly held delegate for a retry or, for a failed node, clears the cards, opens help and
 * ends the run.
 */
#include "features/pairing/mesh/JVNearbyMeshBleActivatorCell.h"

#include "features/pairing/mesh/JVASBleMeshActivateView.h"

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVNearbyMeshBleActivatorCell);

namespace {

// Sizes are drawn for a screen 375 points wide and grow with it: 414 points gives a scale of
// 1.104.
double meshCellScale() { return UIScreen::mainScreen()->bounds().size.width / 375; }

// The row's result: added, to retry, or failed for good.
const char* meshCellStatusPicture(std::uint64_t status)
{
    switch (status) {
    case JVActivatorStatusAdded:
        return "Activator.bundle/jv_search_meshble_success";
    case JVActivatorStatusRetry:
        return "Activator.bundle/jv_search_meshble_retry";
    // Failed and every status without a case of its own share the error picture.
    default:
        return "Activator.bundle/jv_search_meshble_error";
    }
}

} // namespace

JVNearbyMeshBleActivatorCell::JVNearbyMeshBleActivatorCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
    build();
}

JVNearbyMeshBleActivatorCell::JVNearbyMeshBleActivatorCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    build();
}

void JVNearbyMeshBleActivatorCell::build()
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->setAccessibilityIdentifier("mesh_row_icon");
    content->addSubview(m_icon);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(14));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    content->addSubview(m_titleLabel);
    m_warningView = std::make_shared<UIImageView>();
    m_warningView->setContentMode(UIViewContentMode::ScaleAspectFit);
    content->addSubview(m_warningView);
    m_spinner = jv_pairingAnimation("SearchZeroActivator");
    m_spinner->setHidden(true);
    content->addSubview(m_spinner);
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setEnabled(false);
    // A 44-point mark on a row is hard to hit with a thumb.
    setJv_hitExtend(*m_button, { 20, 20, 20, 20 });
    // The cell owns the button, which holds this target: the cell outlives it.
    m_button->addTarget([this](UIControl&) { tapButton(); }, UIControlEventTouchUpInside);
    content->addSubview(m_button);
}

// The row's two flags only take effect here: setButtonEnable and setIsAnimationPlay just store
// theirs, so set both before this call. A flag changed later shows at the next fill.
void JVNearbyMeshBleActivatorCell::setDeviceModel_withIndex(const JVActivatorDeviceModelPtr& entry, long row)
{
    m_entry = entry;
    m_row = row;
    // A null entry leaves the views as they were, and tapButton ignores taps because m_entry is
    // now null.
    if (!entry)
        return;
    // The enable flag wins over the animation flag: with both set the mark shows at full alpha and
    // nothing spins.
    if (m_buttonEnable) {
        m_warningView->setHidden(false);
        m_spinner->stop();
        m_spinner->setHidden(true);
    } else if (m_isAnimationPlay) {
        m_spinner->setHidden(false);
        // A row that already spins is not told to play again when it is refilled.
        if (!m_spinner->isAnimationPlaying())
            m_spinner->play();
        m_warningView->setHidden(true);
    } else {
        // A reused cell may have spun for another row: this one shows its mark, dimmed.
        m_warningView->setHidden(false);
        m_spinner->stop();
        m_spinner->setHidden(true);
    }
    std::string name = entry->name;
    // The cloud name counts only once the node is added and only if it is not empty; otherwise
    // entry->name stays.
    if (entry->deviceStatus == JVActivatorStatusAdded && entry->deviceModel && !entry->deviceModel->name().empty())
        name = entry->deviceModel->name();
    if (entry->deviceStatus != JVActivatorStatusAdded && name.empty())
        name = jv_localized("jv_ble_device");
    m_titleLabel->setText(name);
    // The added device's own picture from the cloud first, else the
    // product's as found; the Bluetooth one until it comes.
    std::string cloudIcon = entry->deviceModel ? entry->deviceModel->iconUrl() : std::string();
    std::string iconUrl = !cloudIcon.empty() ? cloudIcon : entry->iconUrl;
    jv_setImageWithURL(m_icon, iconUrl, UIImage::imageNamed("Activator.bundle/jv_search_ble_icon"));
    m_warningView->setImage(UIImage::imageNamed(meshCellStatusPicture(entry->deviceStatus)));
    m_warningView->setAlpha(m_buttonEnable ? 1.0 : 0.5);
    bool failed = entry->deviceStatus == JVActivatorStatusRetry || entry->deviceStatus == JVActivatorStatusFailed;
    m_button->setEnabled(failed);
    // The identifier carries status and row: row 2 reads mesh_row_retry_2 when it can be retried
    // and mesh_row_help_2 when it failed for good.
    std::string id = std::string(entry->deviceStatus == JVActivatorStatusRetry ? "mesh_row_retry_"
            : entry->deviceStatus == JVActivatorStatusFailed                   ? "mesh_row_help_"
                                                                               : "mesh_row_added_")
        + std::to_string(row);
    m_button->setAccessibilityIdentifier(id);
    m_titleLabel->setAccessibilityIdentifier("mesh_row_name_" + std::to_string(row));
    setNeedsLayout();
}

void JVNearbyMeshBleActivatorCell::tapButton()
{
    if (!m_entry || !m_button->isEnabled())
        return;
    // Locked before any card leaves the window: the strong reference keeps the delegate alive
    // through the removal, so cancleAction still reaches it afterwards.
    auto delegate = m_delegate.lock();
    if (m_entry->deviceStatus == JVActivatorStatusFailed) {
        // Help replaces every activation card on the window and ends the run.
        if (auto window = JV_MainWindow())
            for (const auto& view : window->subviews())
                if (std::dynamic_pointer_cast<JVASBleMeshActivateView>(view))
                    view->removeFromSuperview();
        if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
            domains->gotoWebViewWithBizCode("faq", "mesh4", "", Value(), std::nullopt, nullptr, nullptr);
        if (delegate)
            delegate->cancleAction();
        return;
    }
    if (delegate)
        delegate->buttonRetry_withIndex(m_entry, m_row);
}

void JVNearbyMeshBleActivatorCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double s = meshCellScale();
    // The scale comes from the screen but the right edge from the content view, so the mark stays
    // 16 points inside the row whatever the row's width.
    double w = contentView()->bounds().size.width;
    m_icon->setFrame(CGRect::make(16, 12, 48 * s, 48 * s));
    double statusSide = 24 * s;
    double statusX = w - 16 - statusSide;
    m_warningView->setFrame(CGRect::make(statusX, (kRowHeight - statusSide) / 2, statusSide, statusSide));
    m_spinner->setFrame(CGRect::make(statusX + statusSide / 2 - 12, kRowHeight / 2 - 12, 24, 24));
    double buttonSide = 44 * s;
    // The button is centred on the mark. In a row 375 points wide at scale 1, the mark starts at
    // 375 - 16 - 24 = 335 and the button at 335 + 12 - 22 = 325.
    m_button->setFrame(CGRect::make(statusX + statusSide / 2 - buttonSide / 2, (kRowHeight - buttonSide) / 2, buttonSide,
        buttonSide));
    // The title takes what is left between icon and mark: at scale 1 it starts at 16 + 48 + 12 =
    // 76 and is 335 - 76 - 8 = 251 wide.
    double titleX = 16 + 48 * s + 12 * s;
    m_titleLabel->setFrame(CGRect::make(titleX, (kRowHeight - 20) / 2, statusX - titleX - 8, 20));
}
