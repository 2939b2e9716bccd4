#pragma once
// How a block cipher fills the last block; the same meanings as .NET's PaddingMode.

namespace engine {

enum class CipherPadding {
    /// No padding: the input must already be whole blocks.
    None,
    /// Always adds 1..block-size bytes, each holding the count; checked and removed on decrypt.
    PKCS7,
    /// Adds zero bytes up to the next block boundary only when the input is not aligned;
    /// decrypt leaves them in place, so the caller strips them.
    Zeros,
    /// Always adds 1..block-size bytes: zeros, then the count; checked and removed on decrypt.
    ANSIX923,
};

} // namespace engine
