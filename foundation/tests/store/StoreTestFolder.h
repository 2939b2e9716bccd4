#pragma once
// Test fixture for the persistent store: a fresh persistent data folder per test, the
// engine's preferences file inside it, the shipped game keys, and restarts on demand. Also a
// backup codec of its own on OpenSSL's EVP interface, independent of the engine's wrappers,
// to check the backup file's format from outside.

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/VxSystemInfo.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

namespace storetest {

/// The backup salt as shipped.
inline constexpr const char* kShippedSalt = "b7c1094ea53f28d6e0b4c9a7f1536d82";

inline std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

/// AES-256-ECB with PKCS#7 under the 32 ASCII bytes of `key`; nullopt on failure.
inline std::optional<std::string> Aes256Ecb(const std::string& key, const std::string& input, bool encrypt) {
    if (key.size() != 32) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    std::string out(input.size() + 32, '\0');
    int written = 0;
    int last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

inline std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

inline std::optional<std::string> Unbase64(const std::string& text) {
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    std::string out(text.size(), '\0');
    int written = 0;
    int last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecodeUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(ctx.get(), outBytes + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

/// The backup key of a device id: the hex MD5 of the salt followed by the id.
inline std::string BackupKey(const std::string& deviceId, const std::string& salt = kShippedSalt) {
    return Md5Hex(salt + deviceId);
}

/// The JSON text inside a backup file's text; nullopt when it does not decode.
inline std::optional<std::string> DecodeBackup(const std::string& fileText, const std::string& deviceId,
                                               const std::string& salt = kShippedSalt) {
    const std::optional<std::string> cipher = Unbase64(fileText);
    if (!cipher) return std::nullopt;
    return Aes256Ecb(BackupKey(deviceId, salt), *cipher, false);
}

/// A backup file's text holding this JSON text, as another tool with the key would make it.
inline std::string EncodeBackup(const std::string& json, const std::string& deviceId) {
    return Base64(Aes256Ecb(BackupKey(deviceId), json, true).value_or(""));
}

class StoreTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        engine::Paths::SetPersistentDataPath(m_dir);
        engine::PlayerPrefs::SetFilePathForTesting(PrefsPath());
        KEYS::SetSettingsForTesting(GameKeys{});
        VxPlugin::VxSystemInfo::CUSTOM_UUID.clear();
        PlayerPrefsExt::ResetForTesting();
    }

    void TearDown() override {
        engine::testing::SetCrashBeforeRename(false);
        PlayerPrefsExt::ResetForTesting();
        VxPlugin::VxSystemInfo::CUSTOM_UUID.clear();
        KEYS::ResetForTesting();
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/unused.json");
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string PrefsPath() const { return m_dir + "/prefs.json"; }
    std::string BackupPath() const { return m_dir + "/" + PlayerPrefsExt::BACKUP_FILE_NAME; }
    std::string IdPath() const { return m_dir + "/" + PlayerPrefsExt::DEVICE_ID_FILE_NAME; }

    static std::string ReadFile(const std::string& path) { return engine::File::ReadAllText(path).value_or(""); }
    static void WriteFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::File::WriteAllText(path, text));
    }

    /// The saved device id in the engine's store ("" when there is none).
    static std::string SavedId() { return engine::PlayerPrefs::GetString(CONST::UUID_KEY, ""); }

    /// The JSON text of the backup file under this device id; "" when it does not decode.
    std::string BackupJson(const std::string& deviceId) const {
        return DecodeBackup(ReadFile(BackupPath()), deviceId).value_or("");
    }

    /// As after a restart of the process: both stores forget what they hold in memory.
    static void Restart() {
        engine::PlayerPrefs::ReloadForTesting();
        PlayerPrefsExt::ResetForTesting();
    }

    /// A restart after the engine's preferences file was lost.
    void RestartWithoutEngineStore() {
        std::filesystem::remove(PrefsPath());
        Restart();
    }

    std::string m_dir;
    engine::LogCapture m_log;
};

} // namespace storetest
