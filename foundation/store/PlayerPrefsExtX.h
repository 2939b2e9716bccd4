#pragma once
// Arrays and 3D vectors in PlayerPrefsExt, each as one text value: the elements' texts joined
// by a separator, none before the first or after the last. Floats use the store's float text
// (StoreNumberText), integers decimal, bools "True" and "False", all joined by '|'; texts
// are joined by a separator the caller chooses (a new line by default). The vector (1.5, -2,
// 0) is stored as "1.5|-2|0". Stateless. Main thread only.
//
// Reading splits the text at every separator, so N separators give N + 1 elements and the
// empty text gives one empty element. An element that does not parse is a logged warning
// and reads as 0 (false for bools).

#include "engine/math/Vector3.h"

#include <string>
#include <vector>

class PlayerPrefsExtX final {
public:
    PlayerPrefsExtX() = delete;

    /// The separator of SetStringArray and GetStringArray when the caller names none.
    static constexpr char DEFAULT_SEPARATOR = '\n';

    // Setters: true when the store took the text (PlayerPrefsExt::SetString's result); false,
    // with the key untouched, for an empty array.
    static bool SetFloatArray(const std::string& key, const std::vector<float>& values);
    static bool SetIntArray(const std::string& key, const std::vector<int>& values);
    static bool SetBoolArray(const std::string& key, const std::vector<bool>& values);
    static bool SetStringArray(const std::string& key, char separator, const std::vector<std::string>& values);
    static bool SetStringArray(const std::string& key, const std::vector<std::string>& values);
    /// SetFloatArray of (x, y, z).
    static bool SetVector3(const std::string& key, const engine::Vector3& value);

    // Getters: the stored array when PlayerPrefsExt::HasKey(key) (a value only the mirror held
    // is copied back into the engine's store); otherwise empty, or `defaultSize` copies of the
    // default element (a negative size counts as 0).
    static std::vector<float> GetFloatArray(const std::string& key);
    static std::vector<float> GetFloatArray(const std::string& key, float defaultValue, int defaultSize);
    static std::vector<int> GetIntArray(const std::string& key);
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);
    /// Elements are "True" or "False" in any letter case, with surrounding white space.
    static std::vector<bool> GetBoolArray(const std::string& key);
    static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(const std::string& key, char separator);
    static std::vector<std::string> GetStringArray(const std::string& key);
    static std::vector<std::string> GetStringArray(const std::string& key, char separator,
                                                   const std::string& defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue,
                                                   int defaultSize);
    /// (element 0, 1, 2) of the float array, further elements ignored; the zero vector when
    /// it has fewer than three (an absent key included).
    static engine::Vector3 GetVector3(const std::string& key);
};
