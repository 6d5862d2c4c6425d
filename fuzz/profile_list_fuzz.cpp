// The maker's profile list from arbitrary bytes, in each code page: whatever a line holds, an
// entry that may be downloaded names a file directly inside the download folder, and a refused
// one names none.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <QByteArray>

#include "online/profile_list.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace halvex;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::filesystem::path folder("/data/Zelvoprofile");
    for (const int number : {1250, 1251, 1252}) {
        for (const auto& entry : online::ParseProfileList(bytes, AnsiCodePage::Windows(number))) {
            Require(!entry.raw.isEmpty() && !entry.raw.contains('\n'));
            const auto local = online::LocalProfilePath(folder, entry);
            Require(local.has_value() == entry.downloadable());
            if (!local) continue;
            Require(local->parent_path() == folder);
            Require(local->filename() != "." && local->filename() != "..");
            Require(static_cast<std::size_t>(entry.raw.size()) <= online::kMaxServerNameLength);
        }
    }
    return 0;
}
