#pragma once
// JVNetworkDiagnoLogView: the diagnosis log in a read-only text view that
// scrolls. The platform's text view draws only what fits its frame, so it
// is sized to the whole log inside a scroll view; each new log scrolls to
// its end, as the last line is what the user waits for.
//
//   auto log = std::make_shared<JVNetworkDiagnoLogView>();
//   log->setLog(service->disgnoLog());   // replaces the text, shows the end
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class UITextView;

class JVNetworkDiagnoLogView : public UIScrollView {
    JV_CLASS(JVNetworkDiagnoLogView, UIScrollView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVNetworkDiagnoLogView();

    std::shared_ptr<UITextView> textView() const { return m_textView; }
    // The whole log so far; the view then shows its last lines.
    void setLog(std::string log);
    void scrollToEnd();

    void layoutSubviews() override;

private:
    void fitText();

    std::shared_ptr<UITextView> m_textView;
    double m_fittedWidth { -1 };
    double m_fittedHeight { 0 };
};
