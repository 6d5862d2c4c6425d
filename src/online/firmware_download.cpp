/*
 * Fetches the firmware version file, then the package it names, and verifies and decrypts that
 * package into a new FirmwareStore. Each failing step returns through Failed with its transfer
 * result. The second overload wraps an SFTP client and its server settings in an SftpFileReader
 * and runs the same steps.
 */
#include "online/firmware_download.h"

#include <atomic>
#include <vector>

#include "online/firmware_version_check.h"

namespace halvex::online {
namespace {

FirmwareDownload Failed(FirmwareDownload out, int sftp_result, const std::stop_token& stop) {
    // Only kSftpNoConnection means no server; any other result, including kSftpOk passed for a
    // missing package name or a bad package, means the download failed.
    out.outcome = sftp_result == kSftpNoConnection ? FirmwareDownloadOutcome::kNoServer
                                                   : FirmwareDownloadOutcome::kDownloadFailed;
    out.sftp_result = sftp_result;
    // Records whether stop had been requested when the failure happened.
    out.stopped = stop.stop_requested();
    return out;
}

}  // namespace

FirmwareDownload DownloadFirmwarePackage(std::stop_token stop, RemoteFileReader& server, const FirmwareKey& key) {
    FirmwareDownload out;
    if (stop.stop_requested()) return Failed(std::move(out), kSftpCancelled, stop);

    // A fixed, zero-filled buffer; VersionFileText reads the version text from it.
    std::vector<uint8_t> version_file(kSettingsVersionBufferSize, 0);
    const MemoryDownload version = server.DownloadToMemory(version_file, std::string(kVersionFilePath), stop);
    if (version.result != kSftpOk) return Failed(std::move(out), version.result, stop);
    out.version_text = VersionFileText(version_file);

    const std::optional<std::string> package_path = PackagePathFor(out.version_text);
    // The server answered but the text names no package, so the result passed is kSftpOk, which
    // Failed maps to kDownloadFailed.
    if (!package_path) return Failed(std::move(out), kSftpOk, stop);
    if (stop.stop_requested()) return Failed(std::move(out), kSftpCancelled, stop);

    std::vector<uint8_t> package(kPackageMaxSize, 0);
    const MemoryDownload fetched = server.DownloadToMemory(package, *package_path, stop);
    if (fetched.result != kSftpOk) return Failed(std::move(out), fetched.result, stop);

    // The store is handed out only on success; on a package fault it is freed when this function
    // returns.
    auto store = std::make_unique<FirmwareStore>();
    // Only the bytes that arrived: a short file is refused rather than padded with zeros.
    out.package_fault = LoadFirmwarePackage(std::span(package).first(fetched.received), key, *store);
    if (out.package_fault != PackageFault::kNone) return Failed(std::move(out), kSftpOk, stop);
    out.store = std::move(store);
    out.outcome = FirmwareDownloadOutcome::kPackageReady;
    return out;
}

FirmwareDownload DownloadFirmwarePackage(std::stop_token stop, SFTP_Libssh2& client, const ServerSettings& server,
                                         const FirmwareKey& key) {
    SftpFileReader reader(client, server);
    return DownloadFirmwarePackage(std::move(stop), reader, key);
}

}  // namespace halvex::online
