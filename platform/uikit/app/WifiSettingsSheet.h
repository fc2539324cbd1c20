#pragma once
// WifiSettingsSheet: the desktop's stand-in for the phone's Wi-Fi
// settings, where a pairing page sends the user to join the home network
// or a device's hotspot. It lists the networks of the Wi-Fi world
// (WifiWorld: name, band, open or secured, a check on the joined one); a
// tap on an open network joins it, a tap on a secured one asks for its
// password first; a wrong password is said on the sheet and nothing
// changes. "Done" closes it.
//
//   top->presentViewController(std::make_shared<WifiSettingsSheet>(), true);
//
// Identifiers: "wifi_sheet_row_<ssid>", "wifi_sheet_password",
// "wifi_sheet_join", "wifi_sheet_error", "wifi_sheet_done". Its texts are
// the system's own, in English, as the share sheet's are.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/WifiWorld.h"
#include "platform/uikit/controllers/UIViewController.h"

class UIButton;
class UILabel;
class UITextField;
class UIView;

class WifiSettingsSheet : public UIViewController {
    JV_CLASS(WifiSettingsSheet, UIViewController)
public:
    explicit WifiSettingsSheet(std::shared_ptr<WifiWorld> world = WifiWorld::shared());

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // What a tap on a row does: joins an open network, asks for a secured one's password.
    void chooseNetwork(const std::string& ssid);
    // Joins the network being asked for with the typed password.
    void joinTyped();
    // The network whose password the sheet asks for; empty when none.
    const std::string& asking() const { return m_asking; }
    std::string errorText() const;

private:
    void reload();
    void joined(const std::string& ssid, const Status& status);

    std::shared_ptr<WifiWorld> m_world;
    std::shared_ptr<UIView> m_sheet;
    std::shared_ptr<UILabel> m_title;
    std::vector<std::shared_ptr<UIButton>> m_rows;
    std::shared_ptr<UITextField> m_password;
    std::shared_ptr<UIButton> m_join;
    std::shared_ptr<UILabel> m_error;
    std::shared_ptr<UIButton> m_done;
    std::string m_asking;
};
