#include "profile/ansi_code_page.h"

#include <iconv.h>

#include <string>

namespace halvex {
namespace {

constexpr int kLanguagePolish = 7;
constexpr int kLanguageRussian = 8;
constexpr int kLanguageCzech = 9;
constexpr int kLanguageSlovak = 10;

// RAII for an iconv descriptor.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    [[nodiscard]] bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    [[nodiscard]] iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

AnsiCodePage::AnsiCodePage(int number) : number_(number) {
    const std::string name = "CP" + std::to_string(number);
    IconvHandle cd("UTF-16LE", name.c_str());
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inp = &in;
        char* outp = out;
        size_t inleft = 1;
        size_t outleft = sizeof(out);
        // An invalid descriptor is never used.
        const bool ok = cd.valid() && iconv(cd.get(), nullptr, nullptr, nullptr, nullptr) == 0 &&
                        iconv(cd.get(), &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) &&
                        outleft == sizeof(out) - 2;
        // A byte the code page leaves without a character stands for the code point of the same
        // number (0x81 is U+0081), as the desktop's conversion does: every byte then has its own
        // character and a name read and written back keeps its bytes.
        to_unicode_[b] = ok ? static_cast<char16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8)
                            : static_cast<char16_t>(b);
    }
}

const AnsiCodePage& AnsiCodePage::Windows(int number) {
    static const AnsiCodePage cp1250(1250);
    static const AnsiCodePage cp1251(1251);
    static const AnsiCodePage cp1252(1252);
    switch (number) {
        case 1250: return cp1250;
        case 1251: return cp1251;
        default: return cp1252;
    }
}

const AnsiCodePage& AnsiCodePage::ForLanguage(int language) {
    switch (language) {
        case kLanguagePolish:
        case kLanguageCzech:
        case kLanguageSlovak: return Windows(1250);
        case kLanguageRussian: return Windows(1251);
        default: return Windows(1252);
    }
}

QString AnsiCodePage::Decode(std::span<const uint8_t> bytes) const {
    QString text;
    for (uint8_t b : bytes) {
        if (b == 0) break;
        text.append(QChar(to_unicode_[b]));
    }
    return text;
}

std::optional<QByteArray> AnsiCodePage::Encode(const QString& text) const {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        int found = -1;
        for (int b = 1; b < 256 && found < 0; ++b) {
            if (to_unicode_[b] == c.unicode()) found = b;
        }
        if (found < 0) return std::nullopt;
        out.append(static_cast<char>(found));
    }
    return out;
}

}  // namespace halvex
