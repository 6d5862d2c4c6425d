/*
 * Reads shell settings from the user's QSettings store by key and checks each one. When the stored
 * text is unusable, the build's constant is used instead.
 */
#include "app/app_settings.h"

#include <QSettings>
#include <QUrl>

#include "config/build_constants.h"

namespace halvex {
namespace {

QString UserSetting(const char* key)
{
    // A fresh QSettings on each call, so every read sees the current store; a missing key gives an
    // empty string.
    const QSettings settings(QString::fromLatin1(build::kSettingsOrganisation),
                             QString::fromLatin1(build::kSettingsApplication));
    return settings.value(QString::fromLatin1(key)).toString();
}

}  // namespace

bool IsOpenableWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString WebSiteAddressFrom(const QString& setting)
{
    return IsOpenableWebAddress(setting) ? setting : QString::fromLatin1(build::kWebSite);
}

QString WebSiteAddress() { return WebSiteAddressFrom(UserSetting(kWebSiteKey)); }

std::chrono::milliseconds ReadTimeoutFrom(const QString& setting)
{
    bool ok = false;
    const qlonglong ms = setting.trimmed().toLongLong(&ok);
    // Non-numeric text, 0, negatives and anything over 10000 give 1000 ms; " 250 " gives 250 ms
    // after trimming.
    if (!ok || ms < 1 || ms > kMaxReadTimeout.count()) {
        return kDefaultReadTimeout;
    }
    return std::chrono::milliseconds(ms);
}

std::chrono::milliseconds ReadTimeout() { return ReadTimeoutFrom(UserSetting(kReadTimeoutKey)); }

}  // namespace halvex
