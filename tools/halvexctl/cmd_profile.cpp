// halvexctl profile new / decode / encode: profile files to and from JSON.
#include <cstdio>
#include <filesystem>

#include <QFile>
#include <QString>

#include "commands.h"
#include "input_file.h"
#include "profile/image_json.h"
#include "profile/profile_file.h"

namespace halvexctl {
namespace {

using halvex::ProfileFileContent;

std::string Text(const QString& s) { return s.toStdString(); }

int Usage(std::string_view command, std::string_view usage) {
    return Fail("usage: halvexctl " + std::string(command) + " " + std::string(usage), kExitUsage);
}

int Write(const std::string& path, const ProfileFileContent& content) {
    // argv's bytes are the file name, whatever the locale makes of them.
    const auto result = halvex::WriteProfileFile(std::filesystem::path(path), content);
    // A failed write reports the profile code's own message and exits with Fail's default
    // kExitFailure (1). Usage errors exit 2 instead.
    return result.ok() ? kExitOk : Fail(Text(result.message));
}

}  // namespace

int RunProfileNew(const GlobalOptions&, std::span<const std::string> args) {
    // A new file needs only its output path. It holds the default record with stick sensitivity
    // set to kHighSensitivity, and no input is read.
    if (args.size() != 1) return Usage("profile new", "OUT.zlvs");
    ProfileFileContent content;
    content.record = halvex::DefaultProfileRecord();
    content.stick_sensitivity = halvex::kHighSensitivity;
    return Write(args[0], content);
}

int RunProfileDecode(const GlobalOptions&, std::span<const std::string> args) {
    if (args.size() != 1) return Usage("profile decode", "FILE.zlvs");
    ProfileFileContent content;
    const auto result = halvex::ReadProfileFile(std::filesystem::path(args[0]), content);
    if (!result.ok()) return Fail(Text(result.message));
    // WriteStdout flushes and checks the stream, so a full disk under redirection exits 1 instead
    // of leaving a truncated JSON document with status 0.
    const QByteArray json = halvex::JsonText(halvex::ProfileFileToJson(content));
    return WriteStdout(json.toStdString()) ? kExitOk : Fail("cannot write to standard output");
}

int RunProfileEncode(const GlobalOptions&, std::span<const std::string> args) {
    if (args.size() != 2) return Usage("profile encode", "IN.json OUT.zlvs");
    QByteArray text;
    QString error;
    // IN.json may be "-" for standard input. ReadInputFile caps either source at kMaxInputBytes
    // and, for a named file, takes only a regular file.
    if (!ReadInputFile(args[0], text, error)) return Fail(Text(error));
    QJsonObject json;
    // Parse and decode errors both carry the input's name, so the user sees which file was wrong.
    // OUT.zlvs is written only after both succeed, so a bad input leaves it untouched.
    if (auto parse_error = halvex::ParseJsonObject(text, json)) return Fail(args[0] + ": " + Text(parse_error->text()));
    ProfileFileContent content;
    if (auto decode_error = halvex::ProfileFileFromJson(json, content)) {
        return Fail(args[0] + ": " + Text(decode_error->text()));
    }
    return Write(args[1], content);
}

}  // namespace halvexctl
