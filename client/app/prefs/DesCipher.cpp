/*
 * Runs single DES over whole buffers for the two public functions, which differ only in the
 * direction flag they hand to Run. Run checks key and length, asks Des() for the cipher, and
 * drives OpenSSL's init, update and final calls on a context freed on every exit. The cipher is
 * fetched once and shared by later calls, and each failure surfaces as a CipherError.
 */
#include "client/app/prefs/DesCipher.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/provider.h>

namespace Korvane::Engine {

namespace {

// One library context with the legacy (DES) and default providers, made on first use and kept
// for the process.
struct DesContext {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cipher = nullptr;

    // Stops at the first missing piece and leaves cipher null instead of throwing. The static in
    // Des() therefore counts as built, and later calls throw again without another attempt to load
    // the providers.
    DesContext() {
        context = OSSL_LIB_CTX_new();
        if (!context)
            return;
        legacy = OSSL_PROVIDER_load(context, "legacy");
        base = OSSL_PROVIDER_load(context, "default");
        if (legacy && base)
            cipher = EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
    }
    ~DesContext() {
        // The cipher comes from a provider, so it is released before the providers, and the
        // context that holds them goes last.
        EVP_CIPHER_free(cipher);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        if (base)
            OSSL_PROVIDER_unload(base);
        OSSL_LIB_CTX_free(context);
    }
    DesContext(const DesContext&) = delete;
    DesContext& operator=(const DesContext&) = delete;

private:
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* base = nullptr;
};

const EVP_CIPHER& Des() {
    static DesContext des;
    if (!des.cipher)
        throw CipherError("DES is not available in the crypto library (legacy provider missing)");
    return *des.cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<std::uint8_t> Run(std::string_view key, const std::uint8_t* in, std::size_t length,
                              bool encrypt) {
    if (key.size() != 8)
        throw CipherError("The DES key must be 8 bytes, not " + std::to_string(key.size()));
    // OpenSSL takes the length as an int; the margin of 16 keeps the padded size within that range
    // too.
    if (length > static_cast<std::size_t>(INT32_MAX - 16))
        throw CipherError("The text is too long to encipher");
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), &Des(), reinterpret_cast<const unsigned char*>(key.data()),
                                   nullptr, encrypt ? 1 : 0, nullptr) != 1)
        throw CipherError("The DES cipher cannot be set up");
    // Padding adds 1 to 8 bytes, so 13 bytes of text become 16 and 16 become 24; one extra block
    // is enough for both directions.
    std::vector<std::uint8_t> out(length + 8);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(length)) != 1)
        throw CipherError("DES failed");
    int last = 0;
    // Decryption checks the padding only here, so bytes already written to out are not a result
    // until this call succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw CipherError(encrypt ? "DES failed" : "The cipher text is damaged (bad length or padding)");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::vector<std::uint8_t> DesEcbEncrypt(std::string_view key, std::string_view plain) {
    return Run(key, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(), true);
}

std::vector<std::uint8_t> DesEcbDecrypt(std::string_view key, const std::vector<std::uint8_t>& cipher) {
    return Run(key, cipher.data(), cipher.size(), false);
}

}  // namespace Korvane::Engine
