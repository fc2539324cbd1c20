#pragma once
// The radar page's views:
//   JVActivatorSearchDeviceDisplayView: one found device on the radar, its
//     picture from the cloud (a placeholder until it comes) and its name (a
//     badge); a mesh badge stands for its whole batch.
//   JVNearbyActivatorStatusTipsView: shown instead of the radar while the
//     phone lacks Wi-Fi or Bluetooth: a row per radio (a missing one
//     tappable, an available one dimmed with its mark) and a search button
//     that starts with whatever is there.
//
// Thread rule: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVActivatorSearchDeviceDisplayView : public UIView {
    JV_CLASS(JVActivatorSearchDeviceDisplayView, UIView)
public:
    static constexpr const char* kBackgroundImage = "Activator.bundle/jv_zero_device_background";
    // The badge's side: 60 on the 375-point design, never above 90.
    static double side();
    void setDeviceModel(const JVActivatorDeviceModelPtr& entry);
    // The name hangs below the badge, outside its bounds.
    UIEdgeInsets alignmentRectInsets() const;
    std::shared_ptr<UILabel> titleLabel() const { return m_name; }
    std::shared_ptr<UIImageView> backgroundView() const { return m_background; }
    const JVActivatorDeviceModelPtr& deviceModel() const { return m_entry; }
    // Shows the entry again (a mesh batch grew).
    void updateDisplay();
    std::string shownName() const { return m_name ? m_name->text() : std::string(); }
    std::shared_ptr<UIImageView> iconView() const { return m_image; }

private:
    void initDisplayView();
    JVActivatorDeviceModelPtr m_entry;
    std::shared_ptr<UIView> m_icon;
    std::shared_ptr<UIImageView> m_background;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_name;
};

class JVNearbyActivatorStatusTipsView : public UIView {
    JV_CLASS(JVNearbyActivatorStatusTipsView, UIView)
public:
    static constexpr const char* kOpenIcon = "Activator.bundle/jv_search_activator_openIcon";
    static constexpr const char* kSearchEvent = "fe7bc51cf80a6e1e530d5164c4414d4d";
    void build();
    void updateWifiAndBleSubviews(bool wifiMissing, bool bleMissing);
    void setOnOpenWifi(std::function<void()> f) { m_openWifi = std::move(f); }
    void setOnOpenBle(std::function<void()> f) { m_openBle = std::move(f); }
    void setOnSearch(std::function<void()> f) { m_search = std::move(f); }
    bool isShow { false };
    bool wifiRowEnabled() const { return m_wifiRow && m_wifiRow->isEnabled(); }
    bool bleRowEnabled() const { return m_bleRow && m_bleRow->isEnabled(); }
    std::shared_ptr<UILabel> wifiLabel() const { return m_wifiLabel; }
    std::shared_ptr<UILabel> bleLabel() const { return m_bleLabel; }
    std::shared_ptr<UIImageView> wifiIcon() const { return m_wifiIcon; }
    std::shared_ptr<UIImageView> bleIcon() const { return m_bleIcon; }

private:
    std::shared_ptr<UIButton> row(const std::string& text, const std::string& id, double y, std::shared_ptr<UILabel>& label,
        std::shared_ptr<UIImageView>& icon);
    static void layoutRowLabel(const UIView& row, UILabel& label, bool missing);
    std::shared_ptr<UIButton> m_wifiRow, m_bleRow, m_searchBtn;
    std::shared_ptr<UILabel> m_wifiLabel, m_bleLabel;
    std::shared_ptr<UIImageView> m_wifiIcon, m_bleIcon;
    std::function<void()> m_openWifi, m_openBle, m_search;
};
