#pragma once
// Fetching the firmware package: the version file, then the package it names, checked (CRC-32)
// and decrypted into a store of its own. A worker's body: blocks on the network, each step bounded
// by the server settings' time-outs, and returns early once stop is requested. One attempt only.

#include <memory>
#include <stop_token>

#include <QString>

#include "online/firmware_crypto.h"
#include "online/firmware_package.h"
#include "online/firmware_store.h"
#include "online/remote_file_reader.h"

namespace halvex::online {

enum class FirmwareDownloadOutcome {
    kNoServer,        // no connection (WM_FW_NO_SERVER)
    kDownloadFailed,  // the server answered but a file was not fetched, the version text names no
                      // file, or the package failed its checks (WM_FW_DOWNLOAD_FAILED)
    kPackageReady,    // store holds a verified package (WM_FW_PACKAGE_READY)
};

struct FirmwareDownload {
    FirmwareDownloadOutcome outcome = FirmwareDownloadOutcome::kDownloadFailed;
    // The verified package; null unless kPackageReady. The receiver puts it into its own store, and
    // clears its store on any other outcome.
    std::unique_ptr<FirmwareStore> store;
    QString version_text;       // from the version file; empty when it was not fetched
    int sftp_result = kSftpOk;  // of the transfer that failed
    PackageFault package_fault = PackageFault::kNone;
    bool stopped = false;       // ended because stop was requested
};

[[nodiscard]] FirmwareDownload DownloadFirmwarePackage(std::stop_token stop, RemoteFileReader& server,
                                                       const FirmwareKey& key);
[[nodiscard]] FirmwareDownload DownloadFirmwarePackage(std::stop_token stop, SFTP_Libssh2& client,
                                                       const ServerSettings& server, const FirmwareKey& key);

}  // namespace halvex::online
