#pragma once
// JVSceneShopLink: the shop page of a product a recommended scene still
// needs: the cloud answers the page's path for the product and the user's
// site ("jarvo.seller.commodity.url.get"), the business domains give the
// mall's address ("smart_mall", "home"), and the page opens in a plain web
// screen, without the web container's script bridge: a shop page is
// somebody else's and gets no access to the app.
//
//   JVSceneShopLink::productPage(pid, [](auto url) { ... }, showError);
//   JVSceneShopLink::open(pid);          // the row's shop button
//
// The address is the mall's https address and the path joined with one
// "/"; a mall address that is not https, or a path that carries its own
// scheme or host, is refused. Status 0 answers "no page" (nullopt).
//
// Thread-safety: main thread; every operation ends in exactly one of its
// blocks there.

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVSceneShopLink {

inline constexpr const char* kApi = "jarvo.seller.commodity.url.get";
inline constexpr const char* kApiVersion = "1.0";
inline constexpr const char* kDefaultSite = "86";

using PageSuccess = std::function<void(const std::optional<std::string>& url)>;
using Failure = std::function<void(const NSError&)>;
// Opens a page address; by default a plain web screen pushed on the top
// navigation controller (tests install their own).
using Opener = std::function<void(const std::string& url)>;

// The mall address and the path as one https address; nullopt when either
// part cannot make one.
std::optional<std::string> join(const std::string& domain, const std::string& path);
// The site parameter: the user's country code, or "86".
std::string site(const std::string& countryCode);

void productPage(const std::string& productId, PageSuccess success, Failure failure);
// The shop button: opens the page, tells "no page" or shows the error.
void open(const std::string& productId);
void setOpener(Opener opener);

} // namespace JVSceneShopLink
