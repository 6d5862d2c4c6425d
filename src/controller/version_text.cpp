/*
 * Formats firmware version bytes as hexadecimal text in the two forms the pad reports.
 */
#include "controller/version_text.h"

namespace halvex {
namespace {
constexpr int kHex = 16;
constexpr uint8_t kErased = 0xFF;
}  // namespace

QString StreamedVersionText(uint8_t major, uint8_t minor) {
    if (major == minor && (minor == 0 || minor == kErased)) return {};
    return QString::number(major, kHex) + u'.' + QString::number(minor, kHex);
}

QString UpdateModeVersionText(uint8_t major, uint8_t minor) {
    // The minor part is padded to two hex digits: 0x05 gives "05".
    return QString::number(major, kHex) + u'.' + QStringLiteral("%1").arg(minor, 2, kHex, QChar(u'0'));
}

}  // namespace halvex
