/*
 * Implements CRC-32 on top of zlib's crc32, and in-place AES-128-ECB through an OpenSSL EVP cipher
 * context. Encryption and decryption share RunEcb and differ only in the direction flag passed to
 * EVP_CipherInit_ex.
 */
#include "online/firmware_crypto.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace halvex::online {
namespace {

// Lets unique_ptr free the cipher context on every return path of RunEcb.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The values are EVP_CipherInit_ex's enc argument: 1 encrypts, 0 decrypts.
enum class Direction : int { kDecrypt = 0, kEncrypt = 1 };

bool RunEcb(const FirmwareKey& key, std::span<uint8_t> bytes, Direction direction) {
    // EVP takes int lengths, so longer spans are refused as well as lengths that are not a
    // multiple of 16; an empty span passes.
    if (bytes.size() % kAesBlockSize != 0 || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr,
                          static_cast<int>(direction)) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        // Padding is off, so Final neither adds nor expects a padding block.
        return false;
    }
    // ECB works block by block, so the output may overwrite the input as it goes.
    int written = 0;
    if (EVP_CipherUpdate(context.get(), bytes.data(), &written, bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return false;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(context.get(), bytes.data() + written, &tail) != 1) return false;
    // The update and final outputs together must cover every input byte, for example 32 + 0 for
    // two blocks.
    return static_cast<std::size_t>(written) + static_cast<std::size_t>(tail) == bytes.size();
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes per call.
    constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
    // Longer inputs go in uInt-sized steps; an empty span returns the initial value from crc32(0,
    // Z_NULL, 0).
    while (!bytes.empty()) {
        const std::size_t step = std::min(bytes.size(), kMaxStep);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(step));
        bytes = bytes.subspan(step);
    }
    return static_cast<uint32_t>(crc);
}

bool DecryptAes128Ecb(const FirmwareKey& key, std::span<uint8_t> bytes) {
    return RunEcb(key, bytes, Direction::kDecrypt);
}

bool EncryptAes128Ecb(const FirmwareKey& key, std::span<uint8_t> bytes) {
    return RunEcb(key, bytes, Direction::kEncrypt);
}

}  // namespace halvex::online
