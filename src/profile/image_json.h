#pragma once
// JSON form of a profile record, a profile file and the whole controller image, for halvexctl.
// Every byte survives a round trip: a float32 is a JSON number when its shortest text reads back to
// the same bits, otherwise the string "0x%08x" of its bits (NaN, infinities, -0); reserved areas
// are hex strings. Profile names are text in a Windows code page; when the text cannot hold a
// name's 32 bytes exactly, "profile_names_raw" carries them as hex too.
//
// Decoding checks every key and value and reports the first fault with its key path; the target
// is changed only when the whole document is sound.

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "profile/controller_image.h"
#include "profile/profile_file_content.h"

namespace halvex {

struct JsonError {
    QString key;      // path of the faulty value, e.g. "profiles[1].button_map[3]"; empty: the document
    QString message;  // why it was refused

    [[nodiscard]] QString text() const { return key.isEmpty() ? message : key + QStringLiteral(": ") + message; }
};

[[nodiscard]] QJsonObject RecordToJson(const ProfileRecord& record);
[[nodiscard]] std::optional<JsonError> RecordFromJson(const QJsonObject& json, ProfileRecord& record);

// A record's keys plus "stick_sensitivity" (null for a file without it), and "padding" / "trailing"
// only when a foreign file holds bytes there.
[[nodiscard]] QJsonObject ProfileFileToJson(const ProfileFileContent& content);
[[nodiscard]] std::optional<JsonError> ProfileFileFromJson(const QJsonObject& json, ProfileFileContent& content);

// "code_page", "general", "stick_sensitivity" (tool sense), "profiles". Names use the code page of
// the image's language; on the way back, that of "code_page" when given. Only the general block,
// the sensitivity flags and the records are read back; the rest of the context stays.
[[nodiscard]] QJsonObject ImageToJson(const ControllerImage& image);
[[nodiscard]] std::optional<JsonError> ImageFromJson(const QJsonObject& json, ControllerImage& image);

// Marks an image that was read only in part with "partial": what was not read. ImageFromJson
// refuses such an image: what is restored to a pad must be a pad's whole memory.
void MarkImagePartial(QJsonObject& json, const QStringList& not_read);

// Document text helpers: indented UTF-8 text, and the top-level object of a text.
[[nodiscard]] QByteArray JsonText(const QJsonObject& json);
[[nodiscard]] std::optional<JsonError> ParseJsonObject(const QByteArray& text, QJsonObject& json);

}  // namespace halvex
