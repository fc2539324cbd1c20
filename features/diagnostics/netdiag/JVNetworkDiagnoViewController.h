#pragma once
// JVNetworkDiagnoViewController: the screen from which the user runs a
// network diagnosis of the standard host list and then copies or shares
// its log. One of three panels shows at a time: start, progress (following
// the service from host to host) and end. Five taps on a panel's icon
// show the raw log in a text view (on the start panel that also starts
// the run). Leaving the screen stops a run at the service's next check.
//
//   auto screen = std::make_shared<JVNetworkDiagnoViewController>();
//   nav->pushViewController(screen, true);
//
// The log file for sharing is "jv_network_diagnose.log" in Caches,
// replaced atomically on every share.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVNetworkDiagnoEndView;
class JVNetworkDiagnoLogView;
class JVNetworkDiagnoProgressView;
class JVNetworkDiagnoStartView;
class UITextView;

class JVNetworkDiagnoViewController : public JXBaseViewController {
    JV_CLASS(JVNetworkDiagnoViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVNetworkDiagnoViewController();
    ~JVNetworkDiagnoViewController() override;

    // Set by the opener before the view loads: shows the live log and starts at once.
    bool debug { false };
    // Tests and the lab put their own probes and hosts here before the view loads.
    static void setPackageFactory(std::function<std::shared_ptr<JVNetDiagnoPackage>()> factory);
    static void setDomainsOverride(std::optional<std::vector<JVNetDiagnoDomain>> domains);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void startToDiagno();
    void diagnoEnded();
    void uploadDiagnoLog();
    void copyLog();
    void shareLog();
    void showLogInTextView();
    void showResultInTextView();
    static std::string logFilePath();

    const std::vector<JVNetDiagnoDomain>& domains() const { return m_domains; }
    std::shared_ptr<JVNetDiagnoService> service();
    std::shared_ptr<JVNetworkDiagnoStartView> startView();
    std::shared_ptr<JVNetworkDiagnoProgressView> progressView();
    std::shared_ptr<JVNetworkDiagnoEndView> endView();
    std::shared_ptr<UITextView> textView() const { return m_textView; }
    // The scroller around textView(), kept at the log's end.
    std::shared_ptr<JVNetworkDiagnoLogView> logView() const { return m_logView; }

    // The service's reports: the same alias as before is the same host's next step.
    void netDiagnoProgressWithAlias(const std::string& alias, JVNetDiagnoStep step);

private:
    struct Listener;
    static constexpr double kLogGap = 16, kLogMinimumHeight = 120;
    void line();
    void addTextView();
    // Where the lowest part of the panel in view ends, in the view.
    double panelContentBottom();

    std::vector<JVNetDiagnoDomain> m_domains;
    std::shared_ptr<JVNetDiagnoService> m_service;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<JVNetworkDiagnoStartView> m_startView;
    std::shared_ptr<JVNetworkDiagnoProgressView> m_progressView;
    std::shared_ptr<JVNetworkDiagnoEndView> m_endView;
    std::shared_ptr<JVNetworkDiagnoLogView> m_logView;
    std::shared_ptr<UITextView> m_textView;
    std::string m_currentdomain;
    bool m_hasCurrent { false };
};
