/*
 * Drives three panels that lie over one another in the root view and are swapped by their hidden
 * flags. A tap on the start panel runs the service, whose reports return through a Listener to
 * move the progress panel on, refresh the log text and at last bring in the end panel. From there
 * an action sheet sends the collected log to the pasteboard or to a share sheet. The progress
 * panel and the service are both built on first request from the host list set in viewDidLoad, so
 * neither may be asked for earlier.
 */
#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"

#include "features/diagnostics/netdiag/JVNetDiagnoDomains.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoLogView.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoPanels.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVNetworkDiagnoViewController);
JV_INSTANCE_VARIABLES(JVNetworkDiagnoViewController, m_startView, m_progressView, m_endView, m_logView, m_textView)

namespace {

// Kept for the whole process and shared by all screens. A screen reads it once, when its service
// is first built, so a later change does not reach a service that already exists.
std::function<std::shared_ptr<JVNetDiagnoPackage>()>& packageFactory()
{
    static std::function<std::shared_ptr<JVNetDiagnoPackage>()> factory;
    return factory;
}

// Empty optional means the standard list; an optional holding an empty vector is a real override
// with no hosts.
std::optional<std::vector<JVNetDiagnoDomain>>& domainsOverride()
{
    static std::optional<std::vector<JVNetDiagnoDomain>> domains;
    return domains;
}

} // namespace

// The service's delegate, holding the screen weakly.
struct JVNetworkDiagnoViewController::Listener : JVNetDiagnoServiceDelegate {
    std::weak_ptr<JVNetworkDiagnoViewController> screen;
    void netDiagnoProgressWithAlias(const std::string& alias, JVNetDiagnoStep step) override
    {
        // Locking drops a report that arrives after the screen has gone, and otherwise keeps the
        // screen alive until the call returns.
        if (auto s = screen.lock())
            s->netDiagnoProgressWithAlias(alias, step);
    }
    // The step text is ignored: line() rereads the whole log from the service, so the view cannot
    // drift from what copy and share hand out.
    void netDiagnoRecordStepInfo(const std::string&) override
    {
        if (auto s = screen.lock())
            s->line();
    }
    void netDiagnoDidEnd(const std::string&) override
    {
        if (auto s = screen.lock())
            s->diagnoEnded();
    }
};

void JVNetworkDiagnoViewController::setPackageFactory(std::function<std::shared_ptr<JVNetDiagnoPackage>()> factory)
{
    packageFactory() = std::move(factory);
}

void JVNetworkDiagnoViewController::setDomainsOverride(std::optional<std::vector<JVNetDiagnoDomain>> domains)
{
    domainsOverride() = std::move(domains);
}

JVNetworkDiagnoViewController::JVNetworkDiagnoViewController() = default;

// Tests the member instead of calling service(), which would build a service just to stop it. By
// now the listener's weak pointer has expired, so reports made during the stop no longer reach
// this object.
JVNetworkDiagnoViewController::~JVNetworkDiagnoViewController()
{
    if (m_service)
        m_service->stop();
}

std::string JVNetworkDiagnoViewController::logFilePath() { return JV_FilePath(JV_CacheDirectory(), "jv_network_diagnose.log").value_or(""); }

std::shared_ptr<JVNetDiagnoService> JVNetworkDiagnoViewController::service()
{
    if (!m_service) {
        // An empty factory selects the system probes.
        auto package = packageFactory() ? packageFactory()() : std::make_shared<JVSystemNetDiagnoPackage>();
        m_service = JVNetDiagnoService::initWithDomains(m_domains, package);
        // Held in a member so that the listener lives as long as the screen, however the service
        // keeps its delegate.
        m_listener = std::make_shared<Listener>();
        m_listener->screen = weakFromThis<JVNetworkDiagnoViewController>();
        m_service->setDelegate(m_listener);
    }
    return m_service;
}

std::shared_ptr<JVNetworkDiagnoStartView> JVNetworkDiagnoViewController::startView()
{
    if (!m_startView) {
        m_startView = std::make_shared<JVNetworkDiagnoStartView>();
        // The screen owns the panel and the panel owns these closures, so a strong capture would
        // form a cycle and the destructor, which stops the run, would not be reached.
        auto weak = weakFromThis<JVNetworkDiagnoViewController>();
        m_startView->tapped([weak] {
            if (auto self = weak.lock())
                self->startToDiagno();
        });
        auto taps = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->showLogInTextView();
        });
        taps->setNumberOfTapsRequired(5);
        m_startView->iconView->addGestureRecognizer(taps);
    }
    return m_startView;
}

std::shared_ptr<JVNetworkDiagnoProgressView> JVNetworkDiagnoViewController::progressView()
{
    if (!m_progressView)
        m_progressView = std::make_shared<JVNetworkDiagnoProgressView>(std::int64_t(m_domains.size()));
    return m_progressView;
}

std::shared_ptr<JVNetworkDiagnoEndView> JVNetworkDiagnoViewController::endView()
{
    if (!m_endView) {
        m_endView = std::make_shared<JVNetworkDiagnoEndView>();
        auto weak = weakFromThis<JVNetworkDiagnoViewController>();
        m_endView->tapped([weak] {
            if (auto self = weak.lock())
                self->uploadDiagnoLog();
        });
        auto taps = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->showResultInTextView();
        });
        taps->setNumberOfTapsRequired(5);
        m_endView->iconView->addGestureRecognizer(taps);
    }
    return m_endView;
}

void JVNetworkDiagnoViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("network_diagnosis")) });
    // Copied into the screen, so changing the override later does not alter the hosts of a screen
    // already loaded.
    m_domains = domainsOverride() ? *domainsOverride() : JVNetDiagnoDomains::current();
    view()->addSubview(startView());
    view()->addSubview(progressView());
    view()->addSubview(endView());
    progressView()->setHidden(true);
    endView()->setHidden(true);
    // Has to come last: it starts the run and shows the progress panel, which the hiding above
    // would otherwise undo.
    if (debug)
        showLogInTextView();
}

void JVNetworkDiagnoViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const CGRect b = view()->bounds();
    const double top = JV_NaviBarHeight();
    // The clamp keeps the height from going negative when the view is shorter than the navigation
    // bar.
    const CGRect panel { 0, top, b.size.width, std::max(0.0, b.size.height - top) };
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { startView(), progressView(), endView() })
        v->setFrame(panel);
    if (m_logView) {
        // Below what the panel in view shows, so its button and its icon's
        // taps stay reachable, unless that leaves too little of the log.
        const double bottom = b.size.height - (JV_IsNotchScreen() ? 34 : 0);
        // Example without a notch, height 800 and top 64: content ending at 500 puts the log at
        // min(516, 680) = 516, 284 high. Content ending at 700 gives min(716, 680) = 680, so the
        // log keeps its minimum of 120 and overlaps the panel.
        const double logTop = std::min(panelContentBottom() + kLogGap, bottom - kLogMinimumHeight);
        // In a very short view the log's top is held below the navigation bar, even at the cost of
        // the minimum height: with height 150 and top 64, logTop is at most 30, so the log starts
        // at 64 and is 86 high.
        m_logView->setFrame({ 0, std::max(top, logTop), b.size.width, std::max(0.0, bottom - std::max(top, logTop)) });
    }
}

double JVNetworkDiagnoViewController::panelContentBottom()
{
    std::shared_ptr<UIView> panel, lowest;
    // Relies on startToDiagno() and diagnoEnded() leaving one panel visible; the start panel is
    // the fallback when both others are hidden.
    if (!endView()->isHidden())
        panel = endView(), lowest = endView()->button;
    else if (!progressView()->isHidden())
        panel = progressView(), lowest = progressView()->typeLabel;
    else
        panel = startView(), lowest = startView()->button;
    // The panel may only just have been given its frame, so its children are placed now; otherwise
    // the frame read below could be out of date.
    panel->layoutIfNeeded();
    // The child's frame is relative to the panel, so the panel's own offset is added: an origin of
    // 64 and a maxY of 400 give 464.
    return panel->frame().origin.y + lowest->frame().maxY();
}

void JVNetworkDiagnoViewController::startToDiagno()
{
    startView()->setHidden(true);
    endView()->setHidden(true);
    progressView()->setHidden(false);
    // The log's position depends on which panel is visible, so each swap needs a new layout pass.
    view()->setNeedsLayout();
    // Started after the swap, so that a run ending inside start() still leaves the end panel
    // showing.
    service()->start();
}

void JVNetworkDiagnoViewController::diagnoEnded()
{
    startView()->setHidden(true);
    progressView()->setHidden(true);
    endView()->setHidden(false);
    view()->setNeedsLayout();
}

void JVNetworkDiagnoViewController::netDiagnoProgressWithAlias(const std::string& alias, JVNetDiagnoStep step)
{
    // Hosts are told apart by alias alone, so neighbours in the list need different ones. Reports
    // A, A, B call nextdomain, currentdomainWithNextSetp, nextdomain. The flag marks that a host
    // has been seen, so a first report with an empty alias still counts as a new host.
    if (m_hasCurrent && alias == m_currentdomain) {
        progressView()->currentdomainWithNextSetp(step);
        return;
    }
    progressView()->nextdomain(alias, step);
    m_currentdomain = alias;
    m_hasCurrent = true;
}

void JVNetworkDiagnoViewController::line()
{
    // The log view exists only after one of the five-tap gestures or a debug start; until then
    // reports leave the text alone.
    if (!m_logView || !m_service)
        return;
    m_logView->setLog(m_service->disgnoLog());
}

void JVNetworkDiagnoViewController::addTextView()
{
    m_logView = std::make_shared<JVNetworkDiagnoLogView>();
    m_textView = m_logView->textView();
    m_textView->setAccessibilityIdentifier("netdiag_log");
    view()->addSubview(m_logView);
    // Called directly so that the new view has its frame at once and does not wait for the next
    // layout pass.
    viewDidLayoutSubviews();
}

void JVNetworkDiagnoViewController::showLogInTextView()
{
    // Added before the run starts, because line() discards reports while there is no log view.
    addTextView();
    startToDiagno();
}

void JVNetworkDiagnoViewController::showResultInTextView()
{
    addTextView();
    // The run is normally over here and no further report will call line(), so the text is filled
    // in once by hand.
    if (m_service)
        m_logView->setLog(m_service->disgnoLog());
}

// Sends nothing itself: it offers copying or sharing, and does nothing when no service was built
// or its log is empty.
void JVNetworkDiagnoViewController::uploadDiagnoLog()
{
    if (!m_service || m_service->disgnoLog().empty())
        return;
    auto sheet = UIAlertController::alertControllerWithTitle(jv_localized("action_upload_log_choose"), std::nullopt,
        UIAlertControllerStyle::ActionSheet);
    auto weak = weakFromThis<JVNetworkDiagnoViewController>();
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("action_copy_log"), UIAlertActionStyle::Default, [weak](UIAlertAction&) {
        if (auto self = weak.lock())
            self->copyLog();
    }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("action_share_log"), UIAlertActionStyle::Default, [weak](UIAlertAction&) {
        if (auto self = weak.lock())
            self->shareLog();
    }));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("action_cancel"), UIAlertActionStyle::Cancel, nullptr));
    presentViewController(sheet, true, nullptr);
}

void JVNetworkDiagnoViewController::copyLog()
{
    UIPasteboard::generalPasteboard().setString(service()->disgnoLog());
    JXProgressUtils::showSuccess_toView(jv_localized("copy_2_clipboard"), view());
}

void JVNetworkDiagnoViewController::shareLog()
{
    const std::string log = service()->disgnoLog();
    // A failed write leaves whatever file was there to be offered.
    [[maybe_unused]] auto written = NSFileManager::writeAtomically(logFilePath(), Bytes(log.begin(), log.end()));
    // The sheet receives the file's path, not the text, so the write has to come first.
    auto sheet = std::make_shared<UIActivityViewController>(Value::Array { Value::dict({ { "file", logFilePath() } }) });
    presentViewController(sheet, true, nullptr);
}
