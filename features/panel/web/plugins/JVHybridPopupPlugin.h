#pragma once
// plugin.popup: small web pages a page opens above itself.
//
//   create  {"url", "data"}            -> {"popupId": "1"}; the page loads at once, hidden
//   show    {"popupId", "position": "top"|"center"|"bottom", "mask", "maskClosable",
//            "transparent", "width", "height"}   -> events: whatever the popup posts
//   close   {"popupId"}                 hides it again (still loaded)
//   destroy {"popupId"}                 drops it; the id is not given out again
//
// Ids count 1, 2, 3 ... per opener page. Sizes are fractions of the
// container's view (absolute value, at most 1). A bottom popup slides up
// from below, a top one down from above, a centred one grows from 0.8;
// one dimming mask is shared by the page's popups and, unless
// "maskClosable" or "maskCloseable" is false, a tap on it closes the
// popup that last used it.
//
// A popup loads only addresses the domain rules trust (https on a trusted
// host); it may not navigate elsewhere, and its page reaches nothing but
// its own JVHybridPopupEmbeddedPlugin, and that only from its main frame
// while on a trusted address. The opener's web token and the region
// cookies go to the popup's top frame only, on the host it was created
// for, written as script string literals (JSON), never into other frames.
// `window.jvPopupData` holds the create data before the page's scripts run.
//
// Errors: create without a "url" text or with an untrusted one answers
// 2001; an id that is missing or not a text answers 1202; show of an
// unknown popup 2002; close of an unknown popup 1202.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>

#include "features/panel/web/JVHybridPlugin.h"
#include "platform/uikit/graphics/UIColor.h"

class JVHybridPopupEmbeddedPlugin;
class UIView;
struct WKFrameMessage;

enum JVHybridPopupShowType : long {
    JVHybridPopupPositionTop = 1,
    JVHybridPopupPositionCenter = 2,
    JVHybridPopupPositionBottom = 3,
    JVHybridPopupPositionMask = 0xFF,
    JVHybridPopupShowMask = 1 << 8,
    JVHybridPopupMaskTapCloses = 1 << 16,
    JVHybridPopupTransparent = 1 << 24,
};

struct JVHybridPopupEmbeddedItem {
    unsigned long popupId { 0 };
    long showType { 0 };
    std::shared_ptr<WKWebView> dwkWebView;
    std::shared_ptr<JVHybridPopupEmbeddedPlugin> embeddedPlugin;
    JVHybridCompletion dataCallback;
};

class JVHybridPopupPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridPopupPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "popup"; }
    static bool requiresSingletonInstance() { return false; }
    static constexpr double kShowDuration = 0.3;
    static constexpr double kCloseDuration = 0.25;
    static constexpr double kMaskAlpha = 0.35;
    static constexpr double kCentreStartScale = 0.8;

    JVHybridPopupPlugin();
    ~JVHybridPopupPlugin() override;

    Value create(const Value& argument);
    void show(const Value& argument, JVHybridCompletion completion);
    Value close(const Value& argument);
    Value destroy(const Value& argument);

    // The embedded plugins' side.
    std::string popupDataWithPopupId(unsigned long popupId) const;
    void receiveData_withPopupId(const Value& data, unsigned long popupId);

    const JVHybridPopupEmbeddedItem* item(unsigned long popupId) const;
    const std::shared_ptr<UIView>& popupMaskBgView();

    // The page scripts a popup gets at document start in its main frame.
    static std::string popupDataScript(const std::string& dataJSON);
    static std::string cookieScript(const std::string& host, const std::string& token, const std::string& areaCode,
        const std::string& countryCode);

private:
    void maskTapped();
    void handlePopupMessage(unsigned long popupId, const WKFrameMessage& message);

    std::map<unsigned long, JVHybridPopupEmbeddedItem> m_popupMap;
    std::map<unsigned long, std::string> m_popupDataStrMap;
    std::shared_ptr<UIView> m_mask;
    UIColorPtr m_webViewDefaultBgColor;
    unsigned long m_lastId { 0 };
};
