#pragma once
// JXDeviceDetailServiceModel: what the settings page of one device or group
// shows. It reads the device, group and current home from the home cache,
// asks the cloud who shared a shared device or group and which partner
// services (voice assistants and other linked services) the device
// supports, and rebuilds the sections (JVDeviceDetailRows) after each
// answer. The page owns one and reloads its table on every completion.
//
//   model->setup(devId, groupId, isMeshPage);
//   model->load([weak] { if (auto page = weak.lock()) page->reload(); });
//
// A load completes once at once (or after the share answer) and once more
// when the partner list arrives; a failed share or partner answer still
// leaves the rows built, without the sharer or the grid. Answers that come
// after the model is gone are dropped.
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/devicedetail/model/JVDeviceDetailRows.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JarvoSmartRequest;
class JarvoSmartHomeDeviceShare;

class JXDeviceDetailServiceModel : public std::enable_shared_from_this<JXDeviceDetailServiceModel> {
public:
    JXDeviceDetailServiceModel();
    ~JXDeviceDetailServiceModel();

    void setup(const std::string& devId, const std::string& groupId, bool meshPage);
    void setShowOffline(bool v) { m_showOffline = v; }
    bool showOffline() const { return m_showOffline; }

    const std::string& devId() const { return m_devId; }
    const std::string& groupId() const { return m_groupId; }
    std::shared_ptr<JarvoSmartDeviceModel> device() const;
    std::shared_ptr<JarvoSmartGroupModel> group() const;
    std::shared_ptr<JarvoSmartHomeModel> currentHome() const;
    std::shared_ptr<JarvoSmartHomeDeviceShare> shareService();

    // The current home's role is administrator (1) or owner (2).
    bool isManager() const;
    // The device (or group, on a group page) is one of the current home's.
    bool inCurrentHome() const;
    // The page is one of a device or group shared with the user from
    // another home.
    bool isSharedPage() const;

    // Keeps an earlier model's cloud answers (sharer, partner services)
    // until this one's own arrive, so a rebuilt page does not blink.
    void adoptAnswersFrom(const JXDeviceDetailServiceModel& earlier);

    JVDeviceDetailFacts facts() const;
    void rebuild();
    void load(std::function<void()> done);

    const std::vector<JVDeviceDetailSection>& sections() const { return m_sections; }
    const JVDeviceDetailItem* item(std::size_t section, std::size_t row) const;
    const std::string& sharedBy() const { return m_sharedBy; }
    const std::vector<JVDeviceDetailItem>& partners() const { return m_partners; }

private:
    void loadPartners(std::function<void()> done);

    std::string m_devId, m_groupId;
    bool m_meshPage { false };
    bool m_showOffline { false };
    std::string m_sharedBy;
    std::vector<JVDeviceDetailItem> m_partners;
    std::vector<JVDeviceDetailSection> m_sections;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JarvoSmartHomeDeviceShare> m_share;
};
