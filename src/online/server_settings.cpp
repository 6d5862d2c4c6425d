/*
 * Builds ServerSettings from the build's constants, then overlays values from the user's QSettings
 * (Load) or from an INI file (LoadFromFile). Both go through Apply, which reads the server group
 * key by key and reports whether every value present was usable. Load applies to a copy and keeps
 * the defaults whole if anything fails; LoadFromFile gives nothing. Relative paths are resolved
 * from the INI file's folder, or from the program's folder for the user settings.
 */
#include "online/server_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <filesystem>
#include <system_error>

#include "config/build_constants.h"
#include "config/build_info.h"
#include "files/regular_file_reader.h"

namespace halvex::online {
namespace {

// Every key is read inside this group, which is the [server] section of an INI file.
constexpr auto kGroup = "server";
constexpr int kMaxPort = 65535;

// Uses the view's length, so the text needs no terminating null.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Follows /proc/self/exe to the running program; if that link cannot be read, the working
// directory is used instead.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

// A relative path in a settings file is taken from the file's folder.
std::string Resolve(const QString& path, const QString& base_dir) {
    // Example: "keys/known_hosts" with base "/etc/hx" gives "/etc/hx/keys/known_hosts". An
    // absolute path is kept, and cleanPath removes "." and ".." parts.
    return QDir::cleanPath(QDir(base_dir).absoluteFilePath(path)).toStdString();
}


// Three outcomes: a missing key gives fallback; a value that is not a number, or is 0 or less,
// gives nullopt, which Apply treats as an error; otherwise the value in milliseconds.
[[nodiscard]] std::optional<std::chrono::milliseconds> ReadTimeout(const QSettings& settings, const char* key,
                                                                   std::chrono::milliseconds fallback) {
    if (!settings.contains(key)) return fallback;
    bool ok = false;
    const qlonglong ms = settings.value(key).toLongLong(&ok);
    if (!ok || ms <= 0) return std::nullopt;
    return std::chrono::milliseconds{ms};
}

// Applies the values present in settings; false when one of them is unusable, with why in problem.
[[nodiscard]] bool Apply(QSettings& settings, const QString& base_dir, ServerSettings& out, std::string& problem) {
    // Reading continues after a bad value, and each failure overwrites problem, so the last one
    // found is reported. out may be partly changed on failure, which is why callers apply to a
    // copy or discard the result.
    settings.beginGroup(kGroup);
    bool ok = true;
    if (settings.contains("host")) out.host = settings.value("host").toString().toStdString();
    if (settings.contains("port")) {
        bool number = false;
        const int port = settings.value("port").toInt(&number);
        // Example: 0, 70000 and "abc" are refused; 22 is taken.
        if (number && port > 0 && port <= kMaxPort) {
            out.port = static_cast<uint16_t>(port);
        } else {
            ok = false;
            problem = "port is not 1..65535";
        }
    }
    if (settings.contains("user")) out.user = settings.value("user").toString().toStdString();
    if (settings.contains("password")) out.password = settings.value("password").toString().toStdString();
    // Read after password, so a readable password_file overrides a password in the same group.
    if (settings.contains("password_file")) {
        std::string unreadable;
        auto password = ReadPasswordFile(Resolve(settings.value("password_file").toString(), base_dir), unreadable);
        if (password) {
            out.password = std::move(*password);
        } else {
            ok = false;
            problem = "password_file: " + unreadable;
        }
    }
    if (settings.contains("known_hosts")) out.known_hosts_file = Resolve(settings.value("known_hosts").toString(), base_dir);
    const auto connect = ReadTimeout(settings, "connect_timeout_ms", out.connect_timeout);
    const auto session = ReadTimeout(settings, "session_timeout_ms", out.session_timeout);
    if (connect) out.connect_timeout = *connect;
    if (session) out.session_timeout = *session;
    // The group is closed before status() is checked.
    settings.endGroup();
    if (!connect || !session) problem = "a time-out is not a positive number of milliseconds";
    if (settings.status() != QSettings::NoError) problem = "the settings cannot be read";
    return ok && connect && session && settings.status() == QSettings::NoError;
}

}  // namespace

std::string DefaultKnownHostsFile(const std::filesystem::path& program_folder) {
    const auto installed =
        (program_folder / build::kInstalledDataFromProgram / build::kKnownHostsFile).lexically_normal();
    std::error_code error;
    // Only the installed location is checked for existence; the path beside the program is
    // returned without a check.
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

ServerSettings ServerSettings::Load(std::string* problem) {
    // Organisation and application select the platform's usual place for the user's settings.
    QSettings settings(FromView(build::kSettingsOrganisation), FromView(build::kSettingsApplication));
    ServerSettings s = Defaults();
    // Apply writes into candidate, so a failure part-way leaves s at the build defaults. problem
    // is set only on failure.
    ServerSettings candidate = s;
    std::string why;
    // A damaged user setting falls back to the build's values as a whole rather than half-applied.
    if (Apply(settings, QString::fromStdString(ProgramFolder().string()), candidate, why)) {
        s = std::move(candidate);
    } else if (problem) {
        *problem = settings.fileName().toStdString() + ": " + why;
    }
    return s;
}

std::optional<ServerSettings> ServerSettings::LoadFromFile(const QString& path, std::string* problem) {
    std::string why;
    const QFileInfo info(path);
    ServerSettings s = Defaults();
    // Checked first, because Apply alone would find no keys in a missing file and succeed with the
    // defaults.
    if (!info.isFile() || !info.isReadable()) {
        why = "not a readable file";
    } else {
        QSettings settings(path, QSettings::IniFormat);
        if (Apply(settings, info.absolutePath(), s, why)) return s;
    }
    if (problem) *problem = path.toStdString() + ": " + why;
    return std::nullopt;
}

std::optional<std::string> ReadPasswordFile(const std::filesystem::path& path, std::string& problem) {
    // The size cap is passed to the reader, and the reader's error text is passed on unchanged.
    const files::FileRead read = files::ReadRegularFile(path, kMaxPasswordFileSize);
    if (!read.ok()) {
        problem = read.error;
        return std::nullopt;
    }
    const qsizetype end = read.bytes.indexOf('\n');
    // Only the first line counts: "secret\r\nmore" gives "secret". A file that starts with a line
    // feed is refused even if later lines hold text.
    QByteArray line = end < 0 ? read.bytes : read.bytes.first(end);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) {
        problem = path.native() + " holds no password";
        return std::nullopt;
    }
    return line.toStdString();
}

}  // namespace halvex::online
