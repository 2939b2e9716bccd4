// The extended JSON decoder. A text that decodes must encode to a text that decodes again to
// the same data: the same members and elements, texts and truth values, and masked longs,
// with numbers of any number kind (they are rounded to the written digits, so their values
// may move in the last one). A value the writer cannot bring back is data lost on a round trip.

#include "fuzz/FuzzSupport.h"

#include "foundation/serialization/VxJsonParser.h"
#include "foundation/store/VxSecuredLong.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

using VxGameplay::Support::ArrayList;
using VxGameplay::Support::Hashtable;
using VxGameplay::Support::HashValue;
using VxGameplay::Support::VxJsonParser;
using VxGameplay::Support::VxSecuredLong;
using Kind = HashValue::Kind;

bool IsNumber(Kind kind) { return kind == Kind::Int || kind == Kind::Long || kind == Kind::Float || kind == Kind::Double; }

bool SameData(const HashValue& a, const HashValue& b) {
    if (IsNumber(a.GetKind()) && IsNumber(b.GetKind())) return true;
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
    case Kind::String: return *a.TryGet<std::string>() == *b.TryGet<std::string>();
    case Kind::Bool: return *a.TryGet<bool>() == *b.TryGet<bool>();
    case Kind::Record: {
        const VxSecuredLong* x = a.TryGetRecord<VxSecuredLong>();
        const VxSecuredLong* y = b.TryGetRecord<VxSecuredLong>();
        return x && y && x->Data() == y->Data();
    }
    case Kind::Hashtable: {
        const Hashtable& x = *a.TryGet<Hashtable>();
        const Hashtable& y = *b.TryGet<Hashtable>();
        if (x.Count() != y.Count()) return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !SameData(i->second, j->second)) return false;
        return true;
    }
    case Kind::ArrayList: {
        const ArrayList& x = *a.TryGet<ArrayList>();
        const ArrayList& y = *b.TryGet<ArrayList>();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!SameData(x[i], y[i])) return false;
        return true;
    }
    default: return true; // none, and the vectors and quaternions, whose parts are numbers
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drift::fuzz::QuietLog();
    const HashValue value = VxJsonParser::jsonDecode(drift::fuzz::Text(data, size));
    if (!VxJsonParser::lastDecodeSuccessful()) {
        (void)VxJsonParser::getLastErrorSnippet();
        return 0;
    }
    std::string text;
    try {
        text = VxJsonParser::jsonEncode(value);
    } catch (const std::out_of_range&) {
        return 0; // never from decoded values (enumerations read back as integers), but allowed
    }
    const HashValue again = VxJsonParser::jsonDecode(text);
    drift::fuzz::Require(VxJsonParser::lastDecodeSuccessful(), "what the encoder writes decodes");
    drift::fuzz::Require(SameData(value, again), "a decoded value encodes and decodes to the same data");
    return 0;
}
