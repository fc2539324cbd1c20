#pragma once
// The web views' helpers for a server's certificate, outside the engine:
//
//   WKServerCertificate::fetch("https://127.0.0.1:8443/page", [](GTlsCertificate* c) { ... });
//   WKServerCertificate::afterNetworkSideHolds(context, [] { ... });
//
// fetch() shakes hands with the address's server from this process and
// hands on the certificate it showed (null: no answer within a few
// seconds, or no TLS); it validates nothing. afterNetworkSideHolds() runs
// its callback once the engine's network process has taken every
// allowance handed to it before the call.
//
// Thread-safety: main thread only; callbacks run on the main thread (the
// GLib context the pump runs), exactly once each.

#include <functional>
#include <string>

typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _WebKitWebContext WebKitWebContext;

namespace WKServerCertificate {

void fetch(const std::string& url, std::function<void(GTlsCertificate*)> completion);
void afterNetworkSideHolds(WebKitWebContext* context, std::function<void()> completion);
// Whether the system's own authorities accept it for `host`.
bool systemTrusts(GTlsCertificate* certificate, const std::string& host);

} // namespace WKServerCertificate
