// Firmware packages: the CRC-32 and AES primitives against vectors computed outside this code
// (Python's zlib.crc32 and `openssl enc -aes-128-ecb -nopad`), the package layout, and refusal.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string_view>

#include "config/build_constants.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"

namespace halvex::online {
namespace {

// Reads two hex digits at a time; an odd last digit is dropped, and a non-hex pair makes stoul
// throw.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The image the outside computation used: byte i = (i * 7 + i / 512) mod 256.
std::array<uint8_t, kFirmwareImageSize> PatternImage() {
    std::array<uint8_t, kFirmwareImageSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    return image;
}

TEST(FirmwareCrypto, Crc32MatchesPythonsZlibCrc32) {
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t crc;
    } cases[] = {
        {{}, 0x00000000u},
        {Bytes("123456789"), 0xCBF43926u},
        {std::vector<uint8_t>(512, 0xFF), 0xBD7BC39Fu},  // an erased flash page
    };
    for (const auto& c : cases) EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes.size();
}

TEST(FirmwareCrypto, AesEcbMatchesOpensslEncAndDecryptsBack) {
    const struct {
        std::string_view key;
        std::string_view plain;
        std::string_view cipher;
    } vectors[] = {
        // FIPS-197 appendix C.1.
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        // Key "Hx7kQ2mZp9Lw4Rt8"; plain "Halvex firmware!" then bytes 00..0f: two blocks, each on its own.
        {"4878376b51326d5a70394c7734527438",
         "48616c766578206669726d7761726521000102030405060708090a0b0c0d0e0f",
         "88db7a5b3b4178b13da7137f9f3f3c6809248a7e998c3d36c357430bc72fedaa"},
    };
    for (const auto& v : vectors) {
        // The key starts zeroed and the decoded 16 bytes are copied over it; both vector keys are
        // exactly 16 bytes.
        FirmwareKey key{};
        const auto key_bytes = Hex(v.key);
        std::copy(key_bytes.begin(), key_bytes.end(), key.begin());
        std::vector<uint8_t> bytes = Hex(v.plain);
        // Encryption and decryption work in place on the vector. The round trip must restore the
        // plain bytes exactly.
        ASSERT_TRUE(EncryptAes128Ecb(key, bytes));
        EXPECT_EQ(bytes, Hex(v.cipher));
        ASSERT_TRUE(DecryptAes128Ecb(key, bytes));
        EXPECT_EQ(bytes, Hex(v.plain));
    }
}

TEST(FirmwareCrypto, AesRefusesALengthThatIsNotWholeBlocks) {
    // 17 bytes is one whole block plus one byte; both directions refuse it rather than pad or drop
    // the tail.
    std::vector<uint8_t> bytes(17);
    EXPECT_FALSE(DecryptAes128Ecb(DefaultFirmwareKey(), bytes));
    EXPECT_FALSE(EncryptAes128Ecb(DefaultFirmwareKey(), bytes));
}

class FirmwarePackageTest : public ::testing::Test {
protected:
    const std::array<uint8_t, kFirmwareImageSize> image_ = PatternImage();
    // Built once per test with the default key; every test in this fixture loads or changes a copy
    // of these bytes.
    const std::vector<uint8_t> package_ = MakeFirmwarePackage(image_, 0x0160, DefaultFirmwareKey());
    FirmwareStore store_;

    PackageFault Load(std::span<const uint8_t> bytes) { return LoadFirmwarePackage(bytes, DefaultFirmwareKey(), store_); }
    // An empty store is one that is not ready, with version 0 and every image byte and every page
    // check zero.
    void ExpectEmptyStore() const {
        EXPECT_FALSE(store_.image_ready());
        EXPECT_EQ(store_.package_version(), 0u);
        EXPECT_TRUE(std::all_of(store_.firmware_image().begin(), store_.firmware_image().end(), [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(store_.page_checks().begin(), store_.page_checks().end(), [](uint32_t v) { return v == 0; }));
    }
};

TEST_F(FirmwarePackageTest, PackMatchesTheOutsideComputation) {
    // Python: the same image, CRC-32 page checks, 508 zero bytes, version 0x0160, encrypted with
    // `openssl enc -aes-128-ecb -nopad` under the build's key, then the CRC and 1020 zero bytes.
    ASSERT_EQ(package_.size(), kPackageMaxSize);
    // Two CRCs are checked: the stored little-endian value over the body, and a CRC over the whole
    // package, trailing zeros included.
    EXPECT_EQ(ReadLe32(package_, kPackageCrcOffset), 0x8096C1EAu);
    EXPECT_EQ(Crc32(package_), 0xEFB5AF2Eu);
    EXPECT_EQ(std::vector<uint8_t>(package_.begin(), package_.begin() + 16), Hex("b8efdbf1e25f909a683e914d5de8aefd"));
}

TEST_F(FirmwarePackageTest, LoadGivesBackTheImageChecksAndVersionOfPack) {
    ASSERT_EQ(Load(package_), PackageFault::kNone);
    EXPECT_TRUE(store_.image_ready());
    EXPECT_EQ(store_.firmware_image(), image_);
    EXPECT_EQ(store_.package_version(), 0x0160u);
    for (std::size_t page = 0; page < kFlashPageCount; ++page) {
        EXPECT_EQ(store_.page_checks()[page], Crc32(std::span(image_).subspan(page * kFlashPageSize, kFlashPageSize)))
            << page;
    }
}

TEST_F(FirmwarePackageTest, OneFlippedByteInTheBodyOrItsCrcIsRefusedAndEmptiesTheStore) {
    // The offsets cover the image start, a byte inside page 16, the image end, the page checks,
    // the version, the body end, the stored CRC and the last byte it covers.
    for (const std::size_t at : {std::size_t{0}, std::size_t{16 * 512 + 3}, kFirmwareImageSize - 1, kPageChecksOffset,
                                 kPackageVersionOffset, kPackageBodySize - 1, kPackageCrcOffset, kPackageMinSize - 1}) {
        SCOPED_TRACE(at);
        // Loading a good package first shows that a refused load also wipes what the store held
        // before.
        ASSERT_EQ(Load(package_), PackageFault::kNone);  // a store that held a package before
        auto damaged = package_;
        damaged[at] ^= 0x01;
        EXPECT_EQ(Load(damaged), PackageFault::kCrcMismatch);
        ExpectEmptyStore();
    }
}

TEST_F(FirmwarePackageTest, BytesAfterTheCrcAreNotLookedAt) {
    auto changed = package_;
    // Everything from kPackageMinSize on is set to 0xA5; the load still succeeds, so only body and
    // CRC count.
    for (std::size_t i = kPackageMinSize; i < changed.size(); ++i) changed[i] = 0xA5;
    EXPECT_EQ(Load(changed), PackageFault::kNone);
}

TEST_F(FirmwarePackageTest, LengthsAroundTheBoundsAreCutOrRefused) {
    const struct {
        std::size_t size;
        PackageFault fault;
    } cases[] = {
        {kPackageMaxSize + 1, PackageFault::kNone},  // 67,585 bytes: cut at 67,584
        {kPackageMaxSize, PackageFault::kNone},
        {kPackageMinSize, PackageFault::kNone},       // body and CRC, nothing after
        {kPackageMinSize - 1, PackageFault::kTooShort},
        {kPackageBodySize, PackageFault::kTooShort},
        {0, PackageFault::kTooShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> file = package_;
        // Growing pads with 0xEE past the package end. Shrinking cuts it; kPackageBodySize is too
        // short because the CRC is gone.
        file.resize(c.size, 0xEE);
        EXPECT_EQ(Load(file), c.fault);
        EXPECT_EQ(store_.image_ready(), c.fault == PackageFault::kNone);
        if (c.fault == PackageFault::kNone) {
            EXPECT_EQ(store_.firmware_image(), image_);
        }
    }
}

TEST_F(FirmwarePackageTest, ClearEmptiesAFilledStore) {
    ASSERT_EQ(Load(package_), PackageFault::kNone);
    ClearFirmwareStore(store_);
    ExpectEmptyStore();
}

TEST(FirmwareVersionText, PackageVersionTextHasAPointBeforeTheLastTwoHexDigits) {
    const struct {
        uint32_t version;
        const char* text;
    } cases[] = {
        {0x0152, "1.52"}, {0x1003, "10.03"}, {0x0160, "1.60"}, {0x0100, "1.00"}, {0x01AB, "1.ab"}, {0x52, ".52"}, {0x5, ".5"},
    };
    for (const auto& c : cases) EXPECT_EQ(PackageVersionText(c.version), QString::fromLatin1(c.text)) << c.version;
}

TEST(FirmwareVersionText, ParsePackageVersionTakesOnlyMajorPointTwoDigits) {
    const struct {
        const char* text;
        std::optional<uint32_t> version;
    } cases[] = {
        {"1.52", 0x0152}, {"10.03", 0x1003}, {"ff.FF", 0xFFFF}, {"1.5", std::nullopt}, {"1.520", std::nullopt},
        {"123.45", std::nullopt}, {".52", std::nullopt}, {"1,52", std::nullopt}, {"1.5g", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePackageVersion(c.text), c.version) << c.text;
}

TEST(FirmwareKeySetting, DefaultIsTheBuildConstantAndTheSettingReplacesIt) {
    const FirmwareKey build_key = DefaultFirmwareKey();
    EXPECT_EQ(std::string(build_key.begin(), build_key.end()), build::firmware_key);

    QTemporaryDir dir;
    const auto write = [&](const std::string& text) {
        const QString path = dir.filePath("settings.ini");
        std::ofstream(path.toStdString()) << text;
        return path;
    };
    // A file without a [firmware] section keeps the build key.
    EXPECT_EQ(LoadFirmwareKeyFromFile(write("[server]\nport=22\n")), build_key);
    const auto other = LoadFirmwareKeyFromFile(write("[firmware]\nkey=0123456789abcdef\n"));
    ASSERT_TRUE(other);
    EXPECT_EQ(std::string(other->begin(), other->end()), "0123456789abcdef");
    // Refused keys are a short one, one a character too long, one holding a space and one holding
    // a non-ASCII character. The quotes around each value do not themselves cause the refusal.
    for (const std::string bad : {"short", "0123456789abcdefg", "0123456789 abcde", "0123456789abcd\xc3\xa9"}) {
        EXPECT_FALSE(LoadFirmwareKeyFromFile(write("[firmware]\nkey=\"" + bad + "\"\n"))) << bad;
    }
    // A missing file gives no key, unlike a file without the section, which gives the build key.
    EXPECT_FALSE(LoadFirmwareKeyFromFile(dir.filePath("missing.ini")));
}

}  // namespace
}  // namespace halvex::online
