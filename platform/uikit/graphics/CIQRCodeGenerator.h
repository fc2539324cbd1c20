#pragma once
// CIQRCodeGenerator: the platform's QR code filter. Its output is the code
// as a bitmap of one pixel per module, black on white, with a quiet zone
// of one module on every side, at scale 1.
//
//   CIQRCodeGenerator filter;
//   filter.setDefaults();
//   filter.setInputMessage(Bytes(text.begin(), text.end()));
//   filter.setInputCorrectionLevel("M");
//   auto modules = filter.outputImage();   // null when the message cannot be encoded
//
// Thread-safety: a filter belongs to one thread at a time; images are
// immutable.

#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"

class UIImage;

class CIQRCodeGenerator : public NSObject {
    JV_CLASS(CIQRCodeGenerator, NSObject)
public:
    // Empty message, correction level "M".
    void setDefaults();
    const Bytes& inputMessage() const { return m_message; }
    void setInputMessage(Bytes message) { m_message = std::move(message); }
    // "L", "M", "Q" or "H"; anything else counts as "M".
    const std::string& inputCorrectionLevel() const { return m_level; }
    void setInputCorrectionLevel(std::string level) { m_level = std::move(level); }

    std::shared_ptr<UIImage> outputImage() const;

private:
    Bytes m_message;
    std::string m_level { "M" };
};
