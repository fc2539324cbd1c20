#pragma once
// JVCameraRingSettingView: a bound ring unit's settings as a grouped
// table: the four tunes (the one the camera plays checked), the volume row
// and the unbind row. It reads the tune and volume from its data source
// and tells its delegate what the user did; it writes nothing itself.
//
//   view->setDataSource(page); view->setDelegate(page); view->reload();
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/lists/UITableView.h"

class JVCameraRingSettingView;

class JVCameraRingSettingViewDelegate {
public:
    virtual ~JVCameraRingSettingViewDelegate() = default;
    // Row r of the tunes stands for tune r + 1.
    virtual void didSelectCameraRing(long row) = 0;
    virtual void didChangeCameraRingVolume(int volume) = 0;
    virtual void didSelectCameraUnbind() = 0;
};

class JVCameraRingSettingViewDataSource {
public:
    virtual ~JVCameraRingSettingViewDataSource() = default;
    virtual std::string getCameraRingTune(JVCameraRingSettingView& view) = 0;
    virtual int getCameraRingVolume(JVCameraRingSettingView& view) = 0;
};

class JVCameraRingSettingView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVCameraRingSettingView, UIView)
public:
    explicit JVCameraRingSettingView(const CGRect& frame);
    void setDelegate(std::weak_ptr<JVCameraRingSettingViewDelegate> d) { m_delegate = std::move(d); }
    void setDataSource(std::weak_ptr<JVCameraRingSettingViewDataSource> d) { m_dataSource = std::move(d); }
    void reload();

    std::shared_ptr<UITableView> tableView() const { return m_table; }
    // The four tune titles.
    const std::vector<std::string>& volumeList() const { return m_volumeList; }
    const std::vector<std::string>& sectionTitles() const { return m_sectionTitles; }

    long numberOfSectionsInTableView(UITableView&) override { return long(m_sectionTitles.size()) + 1; }
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.1; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForFooterInSection(UITableView&, long) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override;

private:
    void attach();

    std::weak_ptr<JVCameraRingSettingViewDelegate> m_delegate;
    std::weak_ptr<JVCameraRingSettingViewDataSource> m_dataSource;
    std::shared_ptr<UITableView> m_table;
    std::vector<std::string> m_volumeList;
    std::vector<std::string> m_sectionTitles;
    bool m_attached { false };
};
