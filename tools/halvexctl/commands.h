/*
 * Declares the entry points that main.cpp's command table points at, one per entry. Each entry
 * point receives the global options and the words after its command name, and returns the process
 * exit status.
 */
#pragma once
// Entry points of the commands; each lives in the cmd_*.cpp file of its group.

#include <span>
#include <string>

#include "command.h"

namespace halvexctl {

// For the profile commands, main fills args from CLI11's required file options. An empty file name
// given explicitly is dropped there, so the count check here reports a usage error.
int RunProfileNew(const GlobalOptions&, std::span<const std::string> args);
int RunProfileDecode(const GlobalOptions&, std::span<const std::string> args);
int RunProfileEncode(const GlobalOptions&, std::span<const std::string> args);
int RunRead(const GlobalOptions&, std::span<const std::string> args);
int RunVersion(const GlobalOptions&, std::span<const std::string> args);
int RunDevices(const GlobalOptions&, std::span<const std::string> args);
int RunActivate(const GlobalOptions&, std::span<const std::string> args);
int RunFetch(const GlobalOptions&, std::span<const std::string> args);
int RunDataFolder(const GlobalOptions&, std::span<const std::string> args);
int RunFirmwarePack(const GlobalOptions&, std::span<const std::string> args);
int RunFirmwareCheck(const GlobalOptions&, std::span<const std::string> args);
int RunFirmwareLatest(const GlobalOptions&, std::span<const std::string> args);
int RunFirmwareFlash(const GlobalOptions&, std::span<const std::string> args);
int RunProfilesList(const GlobalOptions&, std::span<const std::string> args);
int RunProfilesDownload(const GlobalOptions&, std::span<const std::string> args);

}  // namespace halvexctl
