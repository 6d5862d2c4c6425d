// Profile files and their JSON form from arbitrary bytes: unscrambling, the plain layout, and the
// JSON decoders of a profile file and of the whole image. Whatever decodes must encode back to the
// same bytes. The first input byte picks how the rest is used, so that the replay driver's random
// inputs also reach the JSON decoders' value checks (splices into a valid document).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include <QByteArray>
#include <QJsonDocument>

#include "profile/image_json.h"
#include "profile/profile_file_content.h"
#include "profile/profile_scrambler.h"

namespace {

using namespace halvex;

enum Mode : uint8_t { kStored, kPlain, kJsonText, kSpliceProfile, kSpliceImage, kModeCount };

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckPlainRoundTrip(std::span<const uint8_t> plain) {
    const auto content = ProfileFileContent::FromPlain(plain);
    Require(content.has_value() == (plain.size() >= kBlockSize));
    if (!content) return;
    Require(content->ToPlain() == std::vector<uint8_t>(plain.begin(), plain.end()));
    QJsonObject json;
    Require(!ParseJsonObject(JsonText(ProfileFileToJson(*content)), json));
    ProfileFileContent back;
    Require(!ProfileFileFromJson(json, back));
    Require(back.ToPlain() == content->ToPlain());
}

void DecodeJson(const QByteArray& text) {
    QJsonObject json;
    if (ParseJsonObject(text, json)) return;
    ProfileFileContent content;
    if (!ProfileFileFromJson(json, content)) {
        ProfileFileContent again;
        Require(!ProfileFileFromJson(ProfileFileToJson(content), again));
        Require(again.ToPlain() == content.ToPlain());
    }
    ControllerImage image;
    if (!ImageFromJson(json, image)) {
        ControllerImage again;
        Require(!ImageFromJson(ImageToJson(image), again));
        Require(std::memcmp(&again.context.general, &image.context.general, sizeof(GeneralBlock)) == 0);
        Require(std::memcmp(again.profiles.data(), image.profiles.data(), sizeof image.profiles) == 0);
    }
}

// A valid document with the input written over part of it.
QByteArray Spliced(const QByteArray& base, std::span<const uint8_t> input) {
    QByteArray text = base;
    if (input.size() < 2) return text;
    const auto position = static_cast<qsizetype>((input[0] << 8 | input[1]) % base.size());
    const auto patch = input.subspan(2);
    text.replace(position, static_cast<qsizetype>(patch.size()),
                 QByteArray(reinterpret_cast<const char*>(patch.data()), static_cast<qsizetype>(patch.size())));
    return text;
}

const QByteArray& ProfileBase() {
    static const QByteArray text = [] {
        ProfileFileContent content;
        content.record = DefaultProfileRecord();
        return QJsonDocument(ProfileFileToJson(content)).toJson(QJsonDocument::Compact);
    }();
    return text;
}

const QByteArray& ImageBase() {
    static const QByteArray text = [] {
        ControllerImage image;
        for (auto& record : image.profiles) record = DefaultProfileRecord();
        return QJsonDocument(ImageToJson(image)).toJson(QJsonDocument::Compact);
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    const QByteArray text(reinterpret_cast<const char*>(input.data()), static_cast<qsizetype>(input.size()));
    switch (data[0] % kModeCount) {
        case kStored:
            if (const auto plain = UnscrambleProfileFile(input)) {
                Require(ScrambleProfileFile(*plain) == std::vector<uint8_t>(input.begin(), input.end()));
                CheckPlainRoundTrip(*plain);
            }
            break;
        case kPlain:
            Require(UnscrambleProfileFile(ScrambleProfileFile(input)) == std::vector<uint8_t>(input.begin(), input.end()));
            CheckPlainRoundTrip(input);
            break;
        case kJsonText: DecodeJson(text); break;
        case kSpliceProfile: DecodeJson(Spliced(ProfileBase(), input)); break;
        case kSpliceImage: DecodeJson(Spliced(ImageBase(), input)); break;
        default: break;
    }
    return 0;
}
