#pragma once
// Settings of the application shell beyond the language: the maker's web-site address and the
// bound of every HID read. Read from the user's settings, each with the build's value as default.

#include <chrono>

#include <QString>

namespace halvex {

inline constexpr char kWebSiteKey[] = "WebSite";
inline constexpr char kReadTimeoutKey[] = "HidReadTimeoutMs";
inline constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};
inline constexpr std::chrono::milliseconds kMaxReadTimeout{10000};

// Only http and https addresses with a host are opened; anything else (a file, a program, a custom
// scheme) could start something on this machine from a settings file.
[[nodiscard]] bool IsOpenableWebAddress(const QString& address);

// The setting when it is an openable address, otherwise the build's address.
[[nodiscard]] QString WebSiteAddress();
[[nodiscard]] QString WebSiteAddressFrom(const QString& setting);

// 1..kMaxReadTimeout ms; anything else gives the default.
[[nodiscard]] std::chrono::milliseconds ReadTimeout();
[[nodiscard]] std::chrono::milliseconds ReadTimeoutFrom(const QString& setting);

}  // namespace halvex
