#pragma once
// JVMapViewController: the location picker. The shared map screen
// (JVMapBaseViewController) with a search field over the map: tapped it
// expands (the bar slides away), typing searches the cloud's places near
// the map's centre, and a chosen result moves the map there, where the
// centre is named again. The right item hands the named place (its text
// and WGS-84 position) to the done block, then closes the screen unless
// autoDismiss was turned off (the caller closes it after its own save).
//
//   auto picker = std::make_shared<JVMapViewController>();
//   picker->setDoneActionBlock([](const std::string& title, double lat, double lon) { ... });
//   JVFamilyScreens::push(picker);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/family/ui/JVMapBaseViewController.h"

class JVMapSearchBar;
class JVMapSearchResultView;

class JVMapViewController : public JVMapBaseViewController {
    JV_CLASS(JVMapViewController, JVMapBaseViewController)
public:
    using DoneBlock = JVMapKitProtocol::DoneBlock;
    static constexpr const char* kThrottleKey = "JVMapViewController.geocode";

    void setDoneActionBlock(DoneBlock block) { m_doneActionBlock = std::move(block); }
    bool autoDismiss() const { return m_autoDismiss; }
    void setAutoDismiss(bool autoDismiss) { m_autoDismiss = autoDismiss; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<JVMapSearchBar>& searchBar() const { return m_searchBar; }
    const std::shared_ptr<JVMapSearchResultView>& searchResultView() const { return m_searchResultView; }
    void showSearchBarAnimation();
    void hideSearchBarAnimation();
    void chooseResult(const JVPlacemark& placemark);

protected:
    std::string rightItemIdentifier() const override { return "done"; }
    std::string throttleKey() const override { return kThrottleKey; }
    void confirm() override;
    void mapDidSettle() override;
    void centreNamed(const JVPlacemark& placemark) override;

private:
    void search(const std::string& text);
    void layoutSearch();

    DoneBlock m_doneActionBlock;
    bool m_autoDismiss { true };
    bool m_hideStatusAndNaviBar { false };
    std::shared_ptr<JVMapSearchBar> m_searchBar;
    std::shared_ptr<JVMapSearchResultView> m_searchResultView;
    double m_resultHeight { 0 };
};
