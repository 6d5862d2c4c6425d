/*
 * Reads the server's version file in up to kVersionCheckAttempts tries and turns its bytes into a
 * short version text. A package path is built from such a text only when it is digits, a point and
 * digits. Versions are compared as plain strings. The SFTP overload only wraps the client and
 * settings in a reader for the general routine.
 */
#include "online/firmware_version_check.h"

#include <QRegularExpression>

#include <atomic>
#include <vector>

#include "profile/ansi_code_page.h"

namespace halvex::online {
namespace {
constexpr int kVersionFileCodePage = 1252;
}  // namespace

ServerVersion CheckServerVersion(std::stop_token stop, RemoteFileReader& server, std::size_t buffer_size) {
    ServerVersion out;
    std::vector<uint8_t> buffer(buffer_size);
    const std::string path(kVersionFilePath);
    for (int attempt = 0; attempt < kVersionCheckAttempts; ++attempt) {
        if (stop.stop_requested()) {
            out.stopped = true;
            return out;
        }
        // The buffer is cleared on each attempt so bytes from a failed read cannot carry into the
        // text. The zeros also end the text after a short file.
        std::fill(buffer.begin(), buffer.end(), uint8_t{0});
        ++out.attempts;
        out.last_result = server.DownloadToMemory(buffer, path, stop).result;
        if (out.last_result == kSftpOk) {
            out.known = true;
            out.text = VersionFileText(buffer);
            return out;
        }
    }
    // Both attempts failed, and stopped tells a stop apart from two plain failures.
    out.stopped = stop.stop_requested();
    return out;
}

ServerVersion CheckServerVersion(std::stop_token stop, SFTP_Libssh2& client, const ServerSettings& server,
                                 std::size_t buffer_size) {
    SftpFileReader reader(client, server);
    return CheckServerVersion(std::move(stop), reader, buffer_size);
}

QString VersionFileText(std::span<const uint8_t> buffer) {
    return AnsiCodePage::Windows(kVersionFileCodePage).Decode(buffer).left(static_cast<qsizetype>(kVersionTextLength));
}

std::optional<std::string> PackagePathFor(const QString& version_text) {
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression kDigitsAndPoint(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.[0-9]+")));
    // For example, "1.52" gives kFirmwareFolder, "1.52" and kPackageExtension joined together,
    // while "1.5.2" or "a1.5" gives nullopt.
    if (!kDigitsAndPoint.match(version_text).hasMatch()) return std::nullopt;
    return std::string(kFirmwareFolder) + version_text.toStdString() + std::string(kPackageExtension);
}

bool IsNewerFirmware(const QString& server_text, const QString& controller_text) {
    // QString compares UTF-16 code units left to right, as wcscmp does with wide text.
    return QString::compare(server_text, controller_text, Qt::CaseSensitive) > 0;
}

}  // namespace halvex::online
