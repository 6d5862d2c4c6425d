#include "online/server_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <filesystem>
#include <system_error>

#include "config/build_constants.h"
#include "config/build_info.h"

namespace halvex::online {
namespace {

constexpr auto kGroup = "server";
constexpr int kMaxPort = 65535;

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

// A relative path in a settings file is taken from the file's folder.
std::string Resolve(const QString& path, const QString& base_dir) {
    return QDir::cleanPath(QDir(base_dir).absoluteFilePath(path)).toStdString();
}

[[nodiscard]] std::optional<std::string> ReadPasswordFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray text = file.readAll();
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    return text.toStdString();
}

[[nodiscard]] std::optional<std::chrono::milliseconds> ReadTimeout(const QSettings& settings, const char* key,
                                                                   std::chrono::milliseconds fallback) {
    if (!settings.contains(key)) return fallback;
    bool ok = false;
    const qlonglong ms = settings.value(key).toLongLong(&ok);
    if (!ok || ms <= 0) return std::nullopt;
    return std::chrono::milliseconds{ms};
}

// Applies the values present in settings; false when one of them is unusable.
[[nodiscard]] bool Apply(QSettings& settings, const QString& base_dir, ServerSettings& out) {
    settings.beginGroup(kGroup);
    bool ok = true;
    if (settings.contains("host")) out.host = settings.value("host").toString().toStdString();
    if (settings.contains("port")) {
        bool number = false;
        const int port = settings.value("port").toInt(&number);
        if (number && port > 0 && port <= kMaxPort) out.port = static_cast<uint16_t>(port);
        else ok = false;
    }
    if (settings.contains("user")) out.user = settings.value("user").toString().toStdString();
    if (settings.contains("password")) out.password = settings.value("password").toString().toStdString();
    if (settings.contains("password_file")) {
        auto password = ReadPasswordFile(Resolve(settings.value("password_file").toString(), base_dir));
        if (password) out.password = std::move(*password);
        else ok = false;
    }
    if (settings.contains("known_hosts")) out.known_hosts_file = Resolve(settings.value("known_hosts").toString(), base_dir);
    const auto connect = ReadTimeout(settings, "connect_timeout_ms", out.connect_timeout);
    const auto session = ReadTimeout(settings, "session_timeout_ms", out.session_timeout);
    if (connect) out.connect_timeout = *connect;
    if (session) out.session_timeout = *session;
    settings.endGroup();
    return ok && connect && session && settings.status() == QSettings::NoError;
}

}  // namespace

std::string DefaultKnownHostsFile(const std::filesystem::path& program_folder) {
    const auto installed =
        (program_folder / build::kInstalledDataFromProgram / build::kKnownHostsFile).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_regular_file(installed, error)) return installed.string();
    return (program_folder / build::kKnownHostsFile).string();
}

ServerSettings ServerSettings::Defaults() {
    ServerSettings s;
    s.host = std::string(build::kServerHost);
    s.port = build::kServerPort;
    s.user = std::string(build::kServerUser);
    s.password = std::string(build::kServerPassword);
    s.known_hosts_file = DefaultKnownHostsFile(ProgramFolder());
    return s;
}

ServerSettings ServerSettings::Load() {
    QSettings settings(FromView(build::kSettingsOrganisation), FromView(build::kSettingsApplication));
    ServerSettings s = Defaults();
    ServerSettings candidate = s;
    // A damaged user setting falls back to the build's values as a whole rather than half-applied.
    if (Apply(settings, QString::fromStdString(ProgramFolder().string()), candidate)) s = std::move(candidate);
    return s;
}

std::optional<ServerSettings> ServerSettings::LoadFromFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    ServerSettings s = Defaults();
    if (!Apply(settings, info.absolutePath(), s)) return std::nullopt;
    return s;
}

}  // namespace halvex::online
