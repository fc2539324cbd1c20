/*
 * Lets pages write the pasteboard directly and read it only after a question per host. read looks
 * for a stored answer; without one it queues the completion and shows an alert, whose callback
 * runs answerRead to store the choice and complete the queue. A host has an entry in m_waiting
 * only between its first read and that answer.
 */
#include "features/panel/web/plugins/JVHybridClipboardPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/core/alert/JVAlertView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridClipboardPlugin);

JVHybridClipboardPlugin::JVHybridClipboardPlugin()
{
    async("read", [this](const Value&, JVHybridCompletion done) { read(std::move(done)); });
    sync("write", [](const Value& text) {
        if (text.isNil() || text.isNull())
            return JVP_RetVoid();
        if (!text.isString())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        UIPasteboard::generalPasteboard().setString(text.stringValue());
        return JVP_RetVoid();
    });
}

std::string JVHybridClipboardPlugin::pageHost() const
{
    std::string url;
    if (auto web = webView())
        url = web->URL();
    // The web view's own URL comes first; the container's is used only when that is missing or
    // empty. A URL that cannot be parsed gives "", which read refuses.
    if (url.empty())
        if (auto container = hybridContainerVC())
            url = container->url();
    auto parts = JVHybridURLParts::of(url);
    return parts ? parts->host : std::string();
}

void JVHybridClipboardPlugin::read(JVHybridCompletion done)
{
    std::string host = pageHost();
    if (host.empty()) {
        done(JVP_RetError(JVHybridErrorFailed, "no page"), true);
        return;
    }
    // Uses find because operator[] would insert false, making a host that was never asked look
    // refused.
    if (auto answer = m_answers.find(host); answer != m_answers.end()) {
        if (!answer->second) {
            done(JVP_RetError(JVHybridErrorCancelled, "user_canceled"), true);
            return;
        }
        done(JVP_RetData(UIPasteboard::generalPasteboard().string().value_or("")), true);
        return;
    }
    auto& waiting = m_waiting[host];
    waiting.push_back(std::move(done));
    // The first read makes the size 1 and raises the alert; a second makes it 2 and just waits.
    if (waiting.size() > 1)
        return;
    std::string message = jv_localized("hybrid_clipboard_read_message");
    if (auto at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, host);
    // The alert may outlive the plugin; a late tap then does nothing.
    std::weak_ptr<JVHybridClipboardPlugin> weak = std::static_pointer_cast<JVHybridClipboardPlugin>(shared_from_this());
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("hybrid_clipboard_read_title"),
        message, jv_localized("cancel"), { jv_localized("hybrid_clipboard_allow") },
        [weak, host](const JVAlertView::Ptr&, long index) {
            // Index 1 is the allow button; other indexes count as a refusal.
            if (auto self = weak.lock())
                self->answerRead(host, index == 1);
        });
}

void JVHybridClipboardPlugin::answerRead(const std::string& host, bool allowed)
{
    m_answers[host] = allowed;
    // The answer is stored and the queue detached before the completions run, so one that reads
    // again finds the answer and cannot change the list being walked.
    auto waiting = std::move(m_waiting[host]);
    m_waiting.erase(host);
    for (auto& done : waiting) {
        if (allowed)
            done(JVP_RetData(UIPasteboard::generalPasteboard().string().value_or("")), true);
        else
            done(JVP_RetError(JVHybridErrorCancelled, "user_canceled"), true);
    }
}
