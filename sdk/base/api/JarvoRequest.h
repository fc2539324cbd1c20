#pragma once
// JarvoRequest: one named API call turned into one HTTPS request: the common
// parameters every call carries, the business parameters encrypted into
// "postData", the signature, the URL and the form body
// (docs/protocols.md, section 3).
//
//   auto request = JarvoRequest::requestWithApiName("jarvo.m.location.list", "2.0");
//   request->setPostParams(Value::dict({ { "gid", 7 } }));
//   request->addCommonParam("7", "gid");           // an extra parameter
//   request->build();                              // the transport does this
//   Bytes body = request->HTTPBody();              // "a=jarvo.m.location.list&...&sign=...&"
//
// build() may run again on the same request (the transport's fallback): it
// starts again from postParams, keeps the request id (and so the data key)
// and makes a fresh "time", "sid" and signature.
//
// Thread-safety: none; a request belongs to one call at a time.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/Value.h"

class JarvoRequest : public NSMutableURLRequest {
    JV_CLASS(JarvoRequest, NSMutableURLRequest)
public:
    static constexpr const char* kSdkVersion = "3.16.5-rc.1";
    static constexpr const char* kEncryptedEt = "0.0.2";
    static constexpr const char* kPlainEt = "0.0.1";
    // Used when the environment names no speech endpoint.
    static constexpr const char* kDefaultSpeechUrl = "https://voice-ay.kalvorsmart.com/";

    static std::shared_ptr<JarvoRequest> requestWithApiName(const std::string& apiName, const std::string& version);

    // Rows 1 to 19 of the common parameters and a new request id.
    void initConfig(const std::string& apiName, const std::string& version);
    // Nil values are skipped.
    void addCommonParam(const Value& value, const std::string& key);
    void addBusinessParam(const Value& value, const std::string& key);

    // An error, and nothing signed, when the business parameters could not
    // be sealed: such a request must not be sent.
    [[nodiscard]] std::optional<NSError> build();
    // "key=value&" for every parameter, values percent-encoded; ends in "&".
    std::string queryString() const;
    // The voice data of a speech request that has some, else the query
    // string's bytes.
    Bytes HTTPBody() const override;
    // Plain mode: postEncrypt, speech, or the debug switch of the maker's
    // own app.
    bool requestShouldUseNormalEncrypt() const;

    bool postEncrypt() const { return m_postEncrypt; }
    void setPostEncrypt(bool value) { m_postEncrypt = value; }
    bool forSpeech() const { return m_forSpeech; }
    void setForSpeech(bool value) { m_forSpeech = value; }
    const Bytes& voiceData() const { return m_voiceData; }
    void setVoiceData(Bytes data) { m_voiceData = std::move(data); }
    // A dictionary (empty at first).
    const Value& businessParams() const { return m_businessParams; }
    void setBusinessParams(Value params);
    const Value& postParams() const { return m_postParams; }
    void setPostParams(Value params) { m_postParams = std::move(params); }
    const Value& commonParams() const { return m_commonParams; }
    const std::string& requestId() const { return m_requestId; }
    // Sends this request under an earlier one's id: the same write sent
    // again after its answer was lost (JVRequestIdScope). Before build().
    void reuseRequestId(const std::string& requestId);
    // The session's ecode as it was at the last build().
    const std::string& ecode() const { return m_ecode; }
    // The API name and version (common parameters "a" and "v").
    std::string apiName() const { return m_commonParams["a"].stringValue(); }
    std::string apiVersion() const { return m_commonParams["v"].stringValue(); }
    // The base URL of the last build() before any HTTP-DNS address.
    const std::string& configuredBase() const { return m_configuredBase; }

    // Percent-encodes ! # $ % & ' ( ) * + , / : ; = ? [ ], the space and
    // every non-ASCII byte.
    static std::string urlEncode(std::string_view text);
    // `relative` resolved against `base` the way URLs resolve relative
    // references: it replaces the base's last path segment.
    static std::string resolveURL(std::string_view base, std::string_view relative);
    // The authority of a URL ("api.example.com:8443"), or its bare host;
    // the text itself when it has no scheme.
    static std::string hostOfURL(std::string_view url, bool withPort);

protected:
    // Seals the business parameters' JSON into the bytes of "postData".
    virtual std::optional<Bytes> sealBusinessParams(const Bytes& plain, const Bytes& key) const;

private:
    bool m_postEncrypt { false };
    bool m_forSpeech { false };
    Bytes m_voiceData;
    Value m_businessParams { Value::Dictionary {} };
    Value m_postParams;
    Value m_commonParams { Value::Dictionary {} };
    std::string m_requestId;
    std::string m_ecode;
    std::string m_configuredBase;
};
