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
    static constexpr double kWidth = 64;
    void setDeviceModel(const JVActivatorDeviceModelPtr& entry);
    const JVActivatorDeviceModelPtr& deviceModel() const { return m_entry; }
    // Shows the entry again (a mesh batch grew).
    void updateDisplay();
    std::string shownName() const { return m_name ? m_name->text() : std::string(); }
    std::shared_ptr<UIImageView> iconView() const { return m_image; }

private:
    JVActivatorDeviceModelPtr m_entry;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_name;
};

class JVNearbyActivatorStatusTipsView : public UIView {
    JV_CLASS(JVNearbyActivatorStatusTipsView, UIView)
public:
    void build();
    void updateWifiAndBleSubviews(bool wifiMissing, bool bleMissing);
    void setOnOpenWifi(std::function<void()> f) { m_openWifi = std::move(f); }
    void setOnOpenBle(std::function<void()> f) { m_openBle = std::move(f); }
    void setOnSearch(std::function<void()> f) { m_search = std::move(f); }
    bool isShow { false };
    bool wifiRowEnabled() const { return m_wifiRow && m_wifiRow->isEnabled(); }
    bool bleRowEnabled() const { return m_bleRow && m_bleRow->isEnabled(); }

private:
    std::shared_ptr<UIButton> row(const std::string& text, const std::string& id, double y);
    std::shared_ptr<UIButton> m_wifiRow, m_bleRow, m_searchBtn;
    std::shared_ptr<UIImageView> m_wifiMark, m_bleMark;
    std::function<void()> m_openWifi, m_openBle, m_search;
};
