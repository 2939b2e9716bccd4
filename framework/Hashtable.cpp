/*
 * Keeps entries in a vector for their order and a hash index from key to position for lookup. Set
 * extends both together and no member removes a single entry, so stored positions stay valid.
 */
#include "framework/Hashtable.h"

namespace VxGameplay::Support {

Hashtable::Hashtable() = default;
Hashtable::Hashtable(const Hashtable& other) = default;
Hashtable::Hashtable(Hashtable&& other) noexcept = default;
Hashtable& Hashtable::operator=(const Hashtable& other) = default;
Hashtable& Hashtable::operator=(Hashtable&& other) noexcept = default;
Hashtable::~Hashtable() = default;

void Hashtable::Set(std::string key, HashValue value) {
    if (HashValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    // The index copies the key before the next line moves it away. The size before appending is
    // the new entry's position, 0 for the first key.
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(value));
}

const HashValue* Hashtable::Find(std::string_view key) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

// The pointer is good only until a new key is set, which may reallocate the entries.
HashValue* Hashtable::Find(std::string_view key) {
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

const HashValue& Hashtable::operator[](std::string_view key) const {
    static const HashValue none;
    const HashValue* value = Find(key);
    return value ? *value : none;
}

std::size_t Hashtable::Count() const { return m_entries.size(); }
bool Hashtable::Empty() const { return m_entries.empty(); }

std::vector<Hashtable::Entry>::const_iterator Hashtable::begin() const { return m_entries.begin(); }
std::vector<Hashtable::Entry>::const_iterator Hashtable::end() const { return m_entries.end(); }

} // namespace VxGameplay::Support
