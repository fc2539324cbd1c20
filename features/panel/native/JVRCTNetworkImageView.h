#pragma once
// JVRCTNetworkImageView: the picture of a panel's "Image" element. A
// network source ({"uri": "https://..."} or the address as text) loads
// through the panel image disk cache, so each picture is fetched once and
// shown from the file afterwards; any other text names a bundled image.
// Only the latest source is shown: an answer for a source the script has
// since replaced is dropped.
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIImageView.h"

class JVRCTNetworkImageView : public UIImageView {
    JV_CLASS(JVRCTNetworkImageView, UIImageView)
public:
    // "uri" of a dictionary, or the text itself.
    static std::string addressOf(const Value& source);
    void setSource(const Value& source);
    // "cover", "contain", "stretch" or "center" (the default is "cover").
    void setResizeMode(const std::string& mode);
    const std::string& currentAddress() const { return m_address; }

    // The element's onLoad / onError, with the address (and the error's text).
    std::function<void(const std::string& address)> onLoaded;
    std::function<void(const std::string& address, const NSError& error)> onFailed;

private:
    std::string m_address;
};
