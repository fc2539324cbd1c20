/*
 * Builds the two page operations on top of plain lookups in JVDomainQuery. Each checks whether the
 * list it needs is cached, shows the indicator if not, looks up the address, hides the indicator,
 * opens the route and calls back last. They share one process-wide presenter, fetched under a
 * mutex at each use; with none installed the lookups and callbacks still run, but nothing is shown
 * or opened. A failure takes the other path: hide, show the error, then tell the caller.
 */
#include "foundation/domains/JVDomainQueryProtocolImpl.h"

#include <mutex>

#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/log/JVLogger.h"

JV_REGISTER_CLASS(JVDomainQueryProtocolImpl);

namespace {

std::mutex& presenterLock()
{
    static std::mutex m;
    return m;
}

// The slot is allocated once and never deleted, so a callback that runs while static objects are
// destroyed at exit still finds it valid. Touch it only with presenterLock() held.
std::shared_ptr<JVDomainPagePresenter>& installedPresenter()
{
    static std::shared_ptr<JVDomainPagePresenter>& p = *new std::shared_ptr<JVDomainPagePresenter>();
    return p;
}

// Shows the indicator when a list must be fetched first; the returned
// closure hides it again (when it was shown).
std::function<void()> loadingWhile(bool needsFetch)
{
    auto presenter = JVDomainQueryProtocolImpl::presenter();
    // Returns a closure that does nothing rather than an empty std::function, because callers
    // invoke the result unchecked and calling an empty one throws.
    if (!needsFetch || !presenter)
        return [] {};
    presenter->showLoading();
    // Holding the presenter here makes sure the one that showed the indicator also hides it, even
    // if setPresenter() installs another during the fetch.
    return [presenter] { presenter->hideLoading(); };
}

// The error goes to whichever presenter is installed when the failure arrives, which may differ
// from the one `hide` holds. `failure` may be empty, `hide` may not.
JVDomainQuery::Failure failingWith(std::function<void()> hide, JVDomainQuery::Failure failure)
{
    return [hide, failure](const NSError& error) {
        hide();
        if (auto p = JVDomainQueryProtocolImpl::presenter())
            p->showError(error);
        if (failure)
            failure(error);
    };
}

} // namespace

void JVDomainQueryProtocolImpl::setPresenter(std::shared_ptr<JVDomainPagePresenter> presenter)
{
    std::lock_guard guard(presenterLock());
    installedPresenter() = std::move(presenter);
}

std::shared_ptr<JVDomainPagePresenter> JVDomainQueryProtocolImpl::presenter()
{
    // The returned copy is made under the lock, so it keeps the presenter alive for the caller
    // even if another thread replaces it.
    std::lock_guard guard(presenterLock());
    return installedPresenter();
}

void JVDomainQueryProtocolImpl::getDomainListWithBizCode(const std::string& bizCode,
    JVDomainQuery::ListSuccess success, JVDomainQuery::Failure failure)
{
    JVDomainQuery::getDomainListWithBizCode(bizCode, std::move(success), std::move(failure));
}

void JVDomainQueryProtocolImpl::getDomainWithBizCode(const std::string& bizCode,
    const std::optional<std::string>& key, JVDomainQuery::EntrySuccess success, JVDomainQuery::Failure failure)
{
    JVDomainQuery::getDomainWithBizCode(bizCode, key, std::move(success), std::move(failure));
}

void JVDomainQueryProtocolImpl::getURLWithKey(const std::string& key, JVDomainQuery::URLSuccess success,
    JVDomainQuery::Failure failure)
{
    JVDomainQuery::getURLWithKey(key, std::move(success), std::move(failure));
}

void JVDomainQueryProtocolImpl::openURL(const std::optional<std::string>& url, const std::optional<std::string>& title)
{
    // A code or key without an entry arrives here as nullopt. Returning normally lets the caller's
    // success callback run all the same.
    if (!url || url->empty()) {
        JVLogger_impl(0, "JVDomainQueryModule", __FILE__, __func__, __LINE__, "url is empty!");
        return;
    }
    // Without a title the route gets a nil Value instead of a dictionary; a title that is present
    // but empty is still passed on.
    if (auto p = presenter())
        p->openRoute(*url, title ? Value::dict({ { "jv_navTitle", *title } }) : Value());
}

void JVDomainQueryProtocolImpl::gotoWebViewWithBizCode(const std::string& bizCode,
    const std::optional<std::string>& key, const std::string& extPath, const Value& params,
    const std::optional<std::string>& title, Done success, JVDomainQuery::Failure failure)
{
    // Must come before the lookup, so that the indicator is up before any callback can hide it.
    // The domain cache is kept per region, so a new region can make it empty again.
    auto hide = loadingWhile(JVDomainQueryRequest::getCacheDomainList().isEmpty());
    // The closure copies all it needs, since the reference parameters may be gone when the answer
    // comes. It does not hold `this`, as openURL is static.
    JVDomainQuery::getDomainWithBizCode(bizCode, key,
        [hide, extPath, params, title, success](const std::shared_ptr<JVDomainQueryModel>& entry) {
            hide();
            openURL(entry ? std::optional<std::string>(entry->urlStringWithExtPath(extPath, params)) : std::nullopt,
                title);
            if (success)
                success();
        },
        failingWith(hide, std::move(failure)));
}

void JVDomainQueryProtocolImpl::gotoWebViewWithKey(const std::string& key, const std::optional<std::string>& title,
    Done success, JVDomainQuery::Failure failure)
{
    // Same sequence as gotoWebViewWithBizCode, but tested against the link list, which is not
    // split by region. The URL is opened as found, with no path or parameters added.
    auto hide = loadingWhile(JVDomainQueryRequest::getCacheURLList().isEmpty());
    JVDomainQuery::getURLWithKey(key,
        [hide, title, success](const std::optional<std::string>& url) {
            hide();
            openURL(url, title);
            if (success)
                success();
        },
        failingWith(hide, std::move(failure)));
}
