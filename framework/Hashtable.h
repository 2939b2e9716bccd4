#pragma once
// A table from text keys to values (HashValue), the framework's common form for objects
// turned into data: VxHashSerialization fills it, the extended JSON reader and writer read
// and write it. Entries keep the order in which their keys were first set. A table holds
// its values by value; copying a table copies every nested table and list.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VxGameplay::Support {

class HashValue;

class Hashtable {
public:
    using Entry = std::pair<std::string, HashValue>;

    Hashtable();
    Hashtable(const Hashtable& other);
    Hashtable(Hashtable&& other) noexcept;
    Hashtable& operator=(const Hashtable& other);
    Hashtable& operator=(Hashtable&& other) noexcept;
    ~Hashtable();

    /// Stores the value under the key; a key already present keeps its place and takes the new value.
    void Set(std::string key, HashValue value);
    /// The value under the key, or nullptr when the key is absent.
    const HashValue* Find(std::string_view key) const;
    HashValue* Find(std::string_view key);
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under the key; a value of kind None when the key is absent.
    const HashValue& operator[](std::string_view key) const;

    // Out of line, as every member that touches the entries: HashValue is incomplete here.
    std::size_t Count() const;
    bool Empty() const;
    /// Entries in the order their keys were first set.
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_index; // key -> entry position
};

} // namespace VxGameplay::Support

// The value type completes the table's entries; every user of the table needs it.
#include "framework/HashValue.h"
