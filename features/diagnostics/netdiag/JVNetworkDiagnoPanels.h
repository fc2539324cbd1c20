#pragma once
// The three full-screen panels of the network diagnosis screen: start
// (icon, tip, a button), progress (title, tip, a bar that shows the share
// of hosts finished, the current host and step) and end (icon, done text,
// tip, the button that offers the log). Each panel lays itself out in
// layoutSubviews; the screen only places them.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/diagnostics/netdiag/JVNetDiagnoService.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

class JVNetworkDiagnoStartView : public UIView {
    JV_CLASS(JVNetworkDiagnoStartView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVNetworkDiagnoStartView();
    void tapped(std::function<void()> block) { m_block = std::move(block); }
    void buttonTapped()
    {
        if (m_block)
            m_block();
    }
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> tipLabel;
    std::shared_ptr<UIButton> button;

private:
    std::function<void()> m_block;
};

class JVNetworkDiagnoEndView : public UIView {
    JV_CLASS(JVNetworkDiagnoEndView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    JVNetworkDiagnoEndView();
    void tapped(std::function<void()> block) { m_block = std::move(block); }
    void buttonTapped()
    {
        if (m_block)
            m_block();
    }
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> doneLabel;
    std::shared_ptr<UILabel> tipLabel;
    std::shared_ptr<UIButton> button;

private:
    std::function<void()> m_block;
};

class JVNetworkDiagnoProgressView : public UIView {
    JV_CLASS(JVNetworkDiagnoProgressView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    explicit JVNetworkDiagnoProgressView(std::int64_t domainCount);
    // A new host begins: the index moves on, the labels and the bar follow.
    void nextdomain(const std::string& alias, JVNetDiagnoStep step);
    // The same host's next step.
    void currentdomainWithNextSetp(JVNetDiagnoStep step);
    void layoutSubviews() override;

    std::int64_t domainCount() const { return m_domainCount; }
    std::int64_t currentdomainIndex() const { return m_index; }
    // The fill bar's width: the share of hosts finished of the full width.
    double progressWidth() const;

    std::shared_ptr<UILabel> titleLabel, tipLabel, domainLabel, typeLabel;
    std::shared_ptr<UIView> line, progressBackView, progressView;

private:
    void setTypeToLabel(JVNetDiagnoStep step);
    std::int64_t m_domainCount;
    std::int64_t m_index { -1 };
};
