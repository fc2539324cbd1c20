/*
 * Shows a bottom sheet of Wi-Fi networks and joins the one the user picks. A row tap goes to
 * chooseNetwork, which joins an open network at once or stores a secured one in m_asking, the
 * state that makes reload show the password field and Join. Both ways of joining end in joined,
 * which sets the error text and calls reload. Reload rebuilds the rows from the world and requests
 * a layout, where the sheet gets its height.
 */
#include "platform/uikit/app/WifiSettingsSheet.h"

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"

JV_REGISTER_CLASS(WifiSettingsSheet);

namespace {

constexpr double kRowHeight = 48;

std::shared_ptr<UIButton> sheetButton(const std::string& title, const std::string& identifier)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->setAccessibilityIdentifier(identifier);
    return button;
}

std::string rowTitle(const WifiNetwork& network, bool joined)
{
    // A joined, secured 5 GHz network named Home reads "✓ Home  5 GHz  secured"; any band other
    // than GHz5 is labelled 2.4 GHz.
    std::string title = (joined ? "\u2713 " : "") + network.ssid;
    title += network.band == WifiBand::GHz5 ? "  5 GHz" : "  2.4 GHz";
    title += network.open ? "  open" : "  secured";
    return title;
}

} // namespace

WifiSettingsSheet::WifiSettingsSheet(std::shared_ptr<WifiWorld> world) : m_world(std::move(world))
{
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

void WifiSettingsSheet::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    m_sheet = std::make_shared<UIView>();
    m_sheet->setBackgroundColor(UIColor::colorWithWhite(0.94));
    view()->addSubview(m_sheet);
    m_title = std::make_shared<UILabel>();
    m_title->setText("Wi-Fi");
    m_title->setFont(UIFont::boldSystemFontOfSize(17));
    m_sheet->addSubview(m_title);

    // The sheet owns its buttons, so their actions hold it weakly; a strong capture would form a
    // cycle and keep the sheet alive.
    std::weak_ptr<WifiSettingsSheet> weak = sharedFromThis<WifiSettingsSheet>();
    m_password = std::make_shared<UITextField>();
    m_password->setSecureTextEntry(true);
    m_password->setBackgroundColor(UIColor::whiteColor());
    m_password->setAccessibilityIdentifier("wifi_sheet_password");
    m_sheet->addSubview(m_password);
    m_join = sheetButton("Join", "wifi_sheet_join");
    m_join->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->joinTyped();
    }, UIControlEventTouchUpInside);
    m_sheet->addSubview(m_join);
    m_error = std::make_shared<UILabel>();
    m_error->setTextColor(UIColor::colorWithHex(0xD93025));
    m_error->setFont(UIFont::systemFontOfSize(13));
    m_error->setNumberOfLines(2);
    m_error->setAccessibilityIdentifier("wifi_sheet_error");
    m_sheet->addSubview(m_error);
    m_done = sheetButton("Done", "wifi_sheet_done");
    m_done->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    m_sheet->addSubview(m_done);
    // Comes last because reload uses the sheet, password field and Join button made above.
    reload();
}

void WifiSettingsSheet::reload()
{
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    auto joined = m_world->joinedSsid();
    std::weak_ptr<WifiSettingsSheet> weak = sharedFromThis<WifiSettingsSheet>();
    for (const auto& network : m_world->networks()) {
        auto row = sheetButton(rowTitle(network, joined == network.ssid), "wifi_sheet_row_" + network.ssid);
        row->setTitleColor(UIColor::colorWithWhite(0.1), UIControlStateNormal);
        row->addTarget([weak, ssid = network.ssid](UIControl&) {
            if (auto self = weak.lock())
                self->chooseNetwork(ssid);
        }, UIControlEventTouchUpInside);
        m_sheet->addSubview(row);
        m_rows.push_back(row);
    }
    bool asking = !m_asking.empty();
    m_password->setHidden(!asking);
    m_join->setHidden(!asking);
    if (asking)
        m_password->setPlaceholder("Password for " + m_asking);
    // Row count and password visibility both change the sheet's height, so the frames must be
    // worked out again.
    view()->setNeedsLayout();
}

void WifiSettingsSheet::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (!m_sheet)
        return;
    // y runs down the sheet and ends as its height. Two rows with no password and no error give 12
    // + 40 + 98 + 8 + 68 = 226, so the sheet covers the bottom 226 points.
    CGRect b = view()->bounds();
    double y = 12;
    m_title->setFrame(CGRect::make(16, y, b.width() - 32, 28));
    y += 40;
    for (auto& row : m_rows) {
        row->setFrame(CGRect::make(0, y, b.width(), kRowHeight));
        y += kRowHeight + 1;
    }
    if (!m_password->isHidden()) {
        y += 8;
        m_password->setFrame(CGRect::make(16, y, b.width() - 32, 40));
        y += 48;
        m_join->setFrame(CGRect::make(0, y, b.width(), kRowHeight));
        y += kRowHeight;
    }
    m_error->setFrame(CGRect::make(16, y + 4, b.width() - 32, m_error->text().empty() ? 0 : 36));
    y += m_error->text().empty() ? 8 : 44;
    m_done->setFrame(CGRect::make(0, y, b.width(), kRowHeight));
    y += kRowHeight + 20;
    m_sheet->setFrame(CGRect::make(0, b.height() - y, b.width(), y));
}

void WifiSettingsSheet::chooseNetwork(const std::string& ssid)
{
    // This can run before the view loads, when the labels are still null; m_asking is kept, and
    // viewDidLoad's reload then shows the question.
    if (m_error)
        m_error->setText("");
    for (const auto& network : m_world->networks()) {
        if (network.ssid != ssid)
            continue;
        if (network.open) {
            m_asking.clear();
            joined(ssid, m_world->join(ssid, ""));
        } else {
            m_asking = ssid;
            if (m_password)
                m_password->setText("");
            // ssid may refer to the string held by a tapped row's action, and reload drops the
            // rows, so ssid is not read after this.
            if (isViewLoaded())
                reload();
        }
        // Only the first network with this name is acted on; an unknown name just clears the
        // error.
        return;
    }
}

void WifiSettingsSheet::joinTyped()
{
    if (m_asking.empty())
        return;
    // A copy, since joined clears m_asking on success while still holding a reference to the name.
    std::string ssid = m_asking;
    joined(ssid, m_world->join(ssid, m_password ? m_password->text() : std::string()));
}

void WifiSettingsSheet::joined(const std::string& ssid, const Status& status)
{
    // On failure m_asking and the typed text stay, so the field remains open for another try.
    if (!status) {
        if (m_error)
            m_error->setText(status.error().message());
    } else {
        if (m_asking == ssid)
            m_asking.clear();
        if (m_error)
            m_error->setText("");
    }
    if (isViewLoaded())
        reload();
}

std::string WifiSettingsSheet::errorText() const
{
    // The label is the only place the message is kept, so this is empty until the view has loaded.
    return m_error ? m_error->text() : std::string();
}
