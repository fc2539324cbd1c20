/*
 * Routes share, sign-in and URL calls from a numeric type to a platform service, and carries out
 * types 7, 8 and 10 itself. Class names gather in a file-wide list; loadAllServices turns them
 * into objects in m_services, which the other calls look up, so a platform type stays unavailable
 * until that call or registerService has filled its slot. The list and the table have a mutex
 * each, and neither is held while a platform service's method runs: lookups hand out a shared_ptr
 * and walks use a copy of the table.
 */
#include "features/account/me/JVSocialShareService.h"

#include "features/account/me/JVSocialConstants.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVAppIcon.h"

namespace {

NSError shareError(const std::string& message)
{
    return NSError(JVSocialShareService::kErrorDomain, JVSocialShareService::kErrorCode, message);
}

// Content wins over the title, and an address follows after a space: title "Trip", no content and
// url "u" give "Trip u". Media type 3 takes the image address instead of url.
std::string textOf(const JVSocialShareModel& model)
{
    std::string text = model.content().empty() ? model.title() : model.content();
    if (model.mediaType() == 3)
        return text + " " + model.imageUrl();
    return model.url().empty() ? text : text + " " + model.url();
}

// Success or failure, once, on a later turn of the main queue.
void finish(std::function<void()> success, std::function<void(const NSError&)> failure,
    const std::optional<NSError>& error)
{
    // The blocks and the error are captured by value because this frame is gone when the main
    // queue gets to them. A null block is skipped, so callers may pass nullptr for the outcome
    // they cannot have.
    DispatchQueue::main()->async([success, failure, error] {
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success();
        }
    });
}

// The platform's record may not outlive its call: the caller gets its own.
std::shared_ptr<JXSocialLoginModel> copyOf(const JXSocialLoginModel& model)
{
    // Copied field by field: a field added to JXSocialLoginModel must be added here too, or the
    // caller of loginAction sees its default value.
    auto copy = std::make_shared<JXSocialLoginModel>();
    copy->setUserId(model.userId());
    copy->setAccessToken(model.accessToken());
    copy->setAccessTokenSecret(model.accessTokenSecret());
    copy->setCode(model.code());
    copy->setNickName(model.nickName());
    copy->setHeadPic(model.headPic());
    copy->setExpirationDate(model.expirationDate());
    copy->setType(model.type());
    return copy;
}

std::mutex& registeredLock()
{
    // A function-local static is made on first use, so a class may register itself from a static
    // initializer of another source file, whatever order those run in.
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& registeredClasses()
{
    // Read and changed only with registeredLock held.
    static std::vector<std::string> classes;
    return classes;
}

} // namespace

void JVSocialPlatformService::loginActionWithSuccess(std::function<void(const JXSocialLoginModel&)>,
    std::function<void(const NSError&)> failure)
{
    // Runs at once on the calling thread; the wrapper in loginAction is what moves the answer to
    // the main queue.
    if (failure)
        failure(shareError("this platform does not sign in"));
}

bool JVSocialPlatformService::application_openURL_options(const std::string&, const Value&) { return false; }
bool JVSocialPlatformService::application_continueUserActivity(const NSUserActivity&) { return false; }

std::shared_ptr<UIImage> JVSocialPlatformService::jv_socialImageNamed(const std::string& name, const std::string& bundleName)
{
    // Name "logo" in bundle "Pay" is looked up as "Pay.bundle/logo"; with either part empty there
    // is no such path to ask for.
    if (name.empty() || bundleName.empty())
        return nullptr;
    return UIImage::imageNamed(bundleName + ".bundle/" + name);
}

void JVSocialPlatformService::shareToInstagram(const std::shared_ptr<JVSocialShareModel>& model,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    // The null test must stay first, as mediaType is read through the pointer. The checks run from
    // request to app to picture, so a missing app is reported before a missing picture.
    if (!model || model->mediaType() != 1)
        return finish(success, failure, shareError("only a picture goes to Instagram"));
    auto app = UIApplication::sharedApplication();
    if (!app || !app->canOpenURL(kInstagramLaunchURL))
        return finish(success, failure,
            NSError(JVSocialShareService::kErrorDomain, JVSocialShareService::kErrorCode,
                JVSocialConstants::jv_socialShareAppNotInstallTips()));
    if (!model->image())
        return finish(success, failure, shareError("a picture share without a picture"));
    auto jpeg = model->image()->jpegData(0.8);
    std::filesystem::path file = std::filesystem::path(documentsDirectory()) / kInstagramFileName;
    // The encoder's result is tested before *jpeg is read; || stops there when encoding gave
    // nothing.
    if (!jpeg || !NSFileManager::defaultManager()->createFileAtPath(file.string(), *jpeg))
        return finish(success, failure, shareError("the picture cannot be handed over"));
    // The open-in menu that would hand the file to the app.
    finish(success, failure, shareError("no open-in menu offers the picture here"));
}

void JVSocialRegisterService(const std::string& className)
{
    if (className.empty())
        return;
    // Search and insert share one lock, so two threads registering the same name still leave one
    // entry.
    std::lock_guard guard(registeredLock());
    auto& classes = registeredClasses();
    if (std::find(classes.begin(), classes.end(), className) == classes.end())
        classes.push_back(className);
}

JVSocialShareService& JVSocialShareService::shared()
{
    // The object is made once and not deleted, so code that runs during static destruction at exit
    // can still use it.
    static JVSocialShareService& service = *new JVSocialShareService();
    return service;
}

JVSocialShareService::JVSocialShareService() = default;

std::string JVSocialShareService::socialNameWithType(std::uint64_t type)
{
    // Types 0 and 1 share one service, as do 2 and 3, which is why shareModel is also given the
    // type. Types 7, 8 and 10 get the base name like unknown ones; callers read that name as "no
    // platform".
    switch (type) {
    case 0:
    case 1:
        return "JVWeChatService";
    case 2:
    case 3:
        return "JVQQService";
    case 4:
        return "JVWeiboService";
    case 5:
        return "JVFacebookService";
    case 6:
        return "JVTwitterService";
    default:
        return kBaseServiceName;
    }
}

void JVSocialShareService::registerService(const std::string& name, std::shared_ptr<JVSocialPlatformService> service)
{
    // Null is refused here, and loadAllServices adds only objects that passed its cast, so the
    // table holds no null pointer. The walks in shareTargets, openURL and continueUserActivity
    // call through the pointers untested.
    if (name.empty() || !service)
        return;
    std::lock_guard guard(m_servicesLock);
    m_services[name] = std::move(service);
}

void JVSocialShareService::removeService(const std::string& name)
{
    std::lock_guard guard(m_servicesLock);
    // A caller that already fetched the service keeps it alive through its own shared_ptr; an
    // unknown name changes nothing.
    m_services.erase(name);
}

std::size_t JVSocialShareService::loadAllServices()
{
    // The names are copied out so that no lock is held while objects are created. A constructor
    // that calls JVSocialRegisterService or registerService would otherwise lock a non-recursive
    // mutex twice.
    std::vector<std::string> classes;
    {
        std::lock_guard guard(registeredLock());
        classes = registeredClasses();
    }
    auto known = services();
    std::map<std::string, std::shared_ptr<JVSocialPlatformService>> made;
    for (const auto& name : classes) {
        if (known.contains(name))
            continue;
        auto object = ClassRegistry::shared().create(name);
        // The cast gives null when nothing was created or the object is no platform service; such
        // a name is left out and tried again on the next load.
        if (auto service = std::dynamic_pointer_cast<JVSocialPlatformService>(object))
            made[name] = std::move(service);
    }
    // merge moves only the keys the table lacks: with A present and A and B made, B goes in and
    // the new A is dropped with the local map. The count returned includes services added through
    // registerService.
    std::lock_guard guard(m_servicesLock);
    // A service registered meanwhile is kept as it is.
    m_services.merge(made);
    return m_services.size();
}

std::shared_ptr<JVSocialPlatformService> JVSocialShareService::serviceOfType(std::uint64_t type) const
{
    std::lock_guard guard(m_servicesLock);
    // Does not filter the base name: type 9 would find a service registered under
    // kBaseServiceName. Callers therefore compare the name themselves.
    auto it = m_services.find(socialNameWithType(type));
    return it == m_services.end() ? nullptr : it->second;
}

bool JVSocialShareService::avaliableForType(std::uint64_t type) const
{
    // The built-in hand-overs need no service, so they are answered before the name lookup, which
    // would reject them.
    if (type == 7 || type == 8 || type == 10)
        return true;
    if (socialNameWithType(type) == kBaseServiceName)
        return false;
    auto service = serviceOfType(type);
    return service && service->socialAvaliable();
}

std::vector<Value> JVSocialShareService::shareTargets() const
{
    auto target = [](int type, const char* icon) {
        return Value::dict({ { JVSocialShareForViewTypeKey, type }, { JVSocialShareForViewIconKey, icon } });
    };
    std::vector<Value> targets = { target(7, "JVSocialModule.bundle/jv_share_mail"),
        target(8, "JVSocialModule.bundle/jv_share_message"), target(10, "JVSocialModule.bundle/jv_share_more") };
    // The map is walked in order of class name, which settles the order of offers with the same
    // type.
    for (const auto& [name, service] : services())
        for (const auto& entry : service->shareForViewIcon())
            targets.push_back(entry);
    std::vector<Value> kept;
    // The sign is checked before the cast to unsigned. An offer is judged by its type alone, not
    // by which service made it, so a type 9 entry is dropped and a type 7 entry from a platform is
    // kept.
    for (const auto& entry : targets)
        if (const Value& type = entry[JVSocialShareForViewTypeKey]; type.isInteger() && type.intValue() >= 0
            && avaliableForType(static_cast<std::uint64_t>(type.intValue())))
            kept.push_back(entry);
    // Offers 2 and 0 end up as 0, 2, 7, 8, 10. Being stable, the sort leaves a platform's own type
    // 7 entry behind the built-in one.
    std::stable_sort(kept.begin(), kept.end(),
        [](const Value& a, const Value& b) {
            return a[JVSocialShareForViewTypeKey].intValue() < b[JVSocialShareForViewTypeKey].intValue();
        });
    return kept;
}

void JVSocialShareService::registerWithType(std::uint64_t type, const std::string& appKey, const std::string& appSecret)
{
    if (appKey.empty() || appSecret.empty())
        return;
    // Keys are not stored when the type has no service yet, so the services must be loaded before
    // the keys are handed in.
    if (auto service = serviceOfType(type); service && socialNameWithType(type) != kBaseServiceName)
        service->registerWithAppKey(appKey, appSecret);
}

std::map<std::string, std::shared_ptr<JVSocialPlatformService>> JVSocialShareService::services() const
{
    std::lock_guard guard(m_servicesLock);
    return m_services;
}

std::filesystem::path JVSocialShareService::shareFolder() const
{
    return m_folder.empty() ? std::filesystem::path(documentsDirectory()) / "Share" : m_folder;
}

std::string JVSocialShareService::mailtoURL(const JVSocialShareModel& model)
{
    // Media type 3 replaces the content with the image address. Otherwise content "c" and url "u"
    // give "c u". Subject and body are encoded separately so that the "&body=" between them stays
    // a separator.
    std::string body = model.content();
    if (model.mediaType() == 3)
        body = model.imageUrl();
    else if (!model.url().empty())
        body += " " + model.url();
    return "mailto:?subject=" + jv_urlEncode(model.title()) + "&body=" + jv_urlEncode(body);
}

std::shared_ptr<UIImage> JVSocialShareService::imageWithImageSimple(const std::shared_ptr<UIImage>& image, double width,
    double height)
{
    if (!image)
        return nullptr;
    CGSize size = image->size();
    // One larger target side is enough to return the image as it is: 400 x 150 against 150 x 200
    // is unchanged, because 200 > 150.
    if (width > size.width || height > size.height)
        return image;
    // For 1000 x 800 into 150 x 200 the ratios are 6.67 and 4; dividing both sides by the larger
    // gives 150 x 120. The smaller ratio would leave the width at 250.
    float factor = std::max(static_cast<float>(size.width / width), static_cast<float>(size.height / height));
    CGSize fitted { std::min(size.width, size.width / factor), std::min(size.height, size.height / factor) };
    return image->imageByResizingToSize(fitted);
}

std::shared_ptr<UIImage> JVSocialShareService::thumbImage(const std::shared_ptr<UIImage>& image)
{
    if (!image)
        return jv_appIconImage();
    auto within = [](const std::shared_ptr<UIImage>& candidate) -> std::shared_ptr<UIImage> {
        if (!candidate)
            return nullptr;
        // The picture handed back is decoded from the very bytes that were measured. Exactly
        // kThumbBytes still passes.
        auto jpeg = candidate->jpegData(0.8);
        if (!jpeg || jpeg->size() > kThumbBytes)
            return nullptr;
        return UIImage::imageWithData(*jpeg, candidate->scale());
    };
    if (auto small = within(image))
        return small;
    // imageWithImageSimple may return the same picture, as with 400 x 150; the second try then
    // fails like the first and the app icon is used.
    if (auto fitted = within(imageWithImageSimple(image, 150, 200)))
        return fitted;
    return jv_appIconImage();
}

void JVSocialShareService::shareTo(std::uint64_t type, const std::shared_ptr<JVSocialShareModel>& model,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    if (!model)
        return finish(success, failure, shareError("nothing to share"));
    std::string name = socialNameWithType(type);
    if (name != kBaseServiceName) {
        auto service = serviceOfType(type);
        if (!service || !service->socialAvaliable())
            return finish(success, failure, shareError(name + " is not available"));
        // Both blocks are moved away here, so nothing below may use them; the return keeps the
        // platform path apart from the built-in one.
        service->shareModel(type, model, std::move(success), std::move(failure));
        return;
    }
    if (type != 7 && type != 8 && type != 10)
        return finish(success, failure, shareError("no service shares type " + std::to_string(type)));
    if (model->mediaType() < 1 || model->mediaType() > 3)
        return finish(success, failure, shareError("media type " + std::to_string(model->mediaType()) + " cannot be shared"));

    // The attachment is a JPEG, so it is named and typed as one.
    std::filesystem::path folder = shareFolder();
    if (!NSFileManager::defaultManager()->createDirectoryAtPath(folder.string(), true))
        return finish(success, failure, shareError("the share folder cannot be made"));
    // A picture is saved whenever the model has one, for mail too; only media type 1 cannot do
    // without it.
    if (model->image()) {
        auto jpeg = model->image()->jpegData(0.8);
        if (!jpeg || !NSFileManager::writeAtomically((folder / "Image.jpg").string(), *jpeg))
            return finish(success, failure, shareError("the image cannot be saved"));
    } else if (model->mediaType() == 1) {
        return finish(success, failure, shareError("an image share without an image"));
    }

    if (type == 7) {
        auto app = UIApplication::sharedApplication();
        if (!app)
            return finish(success, failure, shareError("no application to hand the mail to"));
        // The blocks are captured by copy, since the answer may come after shareTo has returned.
        app->openURL(mailtoURL(*model), Value::dict(), [success, failure](bool opened) {
            if (opened) {
                if (success)
                    success();
            } else if (failure) {
                failure(shareError("no mail handler took the message"));
            }
        });
        return;
    }
    // Type 10 with a link or image address uses the title and ignores the content: title "Trip"
    // and url "u" give "Trip u ", with a closing space. For media type 1 no text file is written;
    // the saved image is the whole hand-over.
    std::string text = type == 10 && model->mediaType() != 1
        ? model->title() + " " + (model->mediaType() == 3 ? model->imageUrl() : model->url()) + " "
        : textOf(*model);
    Bytes bytes(text.begin(), text.end());
    std::string file = type == 8 ? "Message.txt" : "Shared.txt";
    if (model->mediaType() != 1 && !NSFileManager::writeAtomically((folder / file).string(), bytes))
        return finish(success, failure, shareError("the text cannot be saved"));
    finish(success, failure, std::nullopt);
}

void JVSocialShareService::loginAction(std::uint64_t type, std::function<void(const JXSocialLoginModel&)> success,
    std::function<void(const NSError&)> failure)
{
    std::string name = socialNameWithType(type);
    // The base name is ruled out first, so an unmapped type fails even if a service is registered
    // under that name.
    auto service = name == kBaseServiceName ? nullptr : serviceOfType(type);
    if (!service || !service->socialAvaliable())
        return finish(nullptr, failure, shareError(name + " does not sign in here"));
    // A platform may answer off the main queue, late, or more than once:
    // the caller hears the first answer, once, on the main queue.
    auto answered = std::make_shared<std::once_flag>();
    service->loginActionWithSuccess(
        [answered, success](const JXSocialLoginModel& model) {
            std::call_once(*answered, [&] {
                // The copy is made before queueing, while the platform's reference is still valid.
                // Both lambdas share one flag, so an error after a success is dropped as well.
                auto copy = copyOf(model);
                DispatchQueue::main()->async([success, copy] {
                    if (success)
                        success(*copy);
                });
            });
        },
        [answered, failure](const NSError& error) {
            std::call_once(*answered, [&] { finish(nullptr, failure, error); });
        });
}

bool JVSocialShareService::openURL(const std::string& url, const Value& options)
{
    bool taken = false;
    // The call stands left of || on purpose: with taken first, a service after the one that took
    // the URL would not be asked.
    for (const auto& [name, service] : services())
        taken = service->application_openURL_options(url, options) || taken;
    return taken;
}

bool JVSocialShareService::continueUserActivity(const NSUserActivity& activity)
{
    bool taken = false;
    // The same order as in openURL, so each service sees the activity. Walking a copy lets a
    // service register or remove others during its call.
    for (const auto& [name, service] : services())
        taken = service->application_continueUserActivity(activity) || taken;
    return taken;
}
