#pragma once
// JSON over Hashtable and ArrayList, extended with parenthesised custom values for engine
// types, written without spaces:
//
//   (v2,x,y)       2D vector             (v3,x,y,z)   3D vector
//   (q,x,y,z,w)    quaternion            (e,n)        enumeration value (read back as an int)
//   (sl,n)         VxSecuredLong, written with its unmasked value
//
//   VxJsonParser::jsonEncode(table)        // {"a":(v3,1,2,3), "b":[1, "two"]}
//   HashValue value = VxJsonParser::jsonDecode(text);
//   if (!VxJsonParser::lastDecodeSuccessful()) Log::Warning(VxJsonParser::getLastErrorSnippet());
//
// Reading: an object gives a Hashtable, an array an ArrayList, a string UTF-8 text, a number
// a double, true and false a bool, null None. A few loose forms are accepted on purpose:
// repeated and missing commas between members and values ("[1,,2]" and "[1 2]" are 1, 2), a
// custom value with an unknown tag ("(x,1)") gives None without failing, and text after the
// first value is ignored. Anything else that cannot be read fails the whole decode, ill-formed
// UTF-8 inside a string included (at its first byte).
//
// Numbers use '.' for the decimal point whatever the process locale. Positions are byte
// offsets into the UTF-8 text. The last-decode state is shared; main thread only.

#include "framework/HashValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace VxGameplay::Support {

class VxJsonParser {
public:
    VxJsonParser() = delete;

    // Token kinds of the tokenizer.
    static constexpr int TOKEN_NONE = 0; // no token, or the end of the text
    static constexpr int TOKEN_CURLY_OPEN = 1;
    static constexpr int TOKEN_CURLY_CLOSE = 2;
    static constexpr int TOKEN_SQUARED_OPEN = 3;
    static constexpr int TOKEN_SQUARED_CLOSE = 4;
    static constexpr int TOKEN_COLON = 5;
    static constexpr int TOKEN_COMMA = 6;
    static constexpr int TOKEN_STRING = 7;
    static constexpr int TOKEN_NUMBER = 8;
    static constexpr int TOKEN_TRUE = 9;
    static constexpr int TOKEN_FALSE = 10;
    static constexpr int TOKEN_NULL = 11;
    static constexpr int TOKEN_OPEN = 14;
    static constexpr int TOKEN_CLOSE = 15;
    static constexpr int TOKEN_STRUCT = 16; // never produced by the tokenizer

    /// Characters an encode reserves before it starts writing.
    static constexpr int BUILDER_CAPACITY = 2000;
    /// Objects and arrays nested deeper than this fail the decode (at the opening bracket)
    /// instead of exhausting the stack.
    static constexpr int MAX_NESTING = 512;

    /// The value as JSON. Objects are written "{" "key":value ", " ... "}", arrays
    /// "[" value ", " ... "]"; numbers as doubles with up to 15 significant digits ("1E+20";
    /// the largest doubles, whose rounding would overflow, as 1.79769313486231E+308),
    /// floats inside custom values with up to 7; texts escaped as \b \t \n \f \r \" \\ and
    /// \u plus four lower-case hexadecimal digits for every other UTF-16 unit below 32 or
    /// above 126. Records and the math types without a custom form (Vector4, Color, Color32,
    /// Rect) are written as their VxHashSerialization::ToHash table.
    /// Throws std::out_of_range for an enumeration value outside -32768..32767.
    static std::string jsonEncode(const HashValue& value);

    /// The first value of the text; None when it fails (see getLastErrorIndex). Stores the
    /// text for getLastErrorSnippet. Never throws.
    static HashValue jsonDecode(std::string_view json);
    /// As above; a null pointer (no text) gives None and leaves the last error index as it was.
    static HashValue jsonDecode(const char* json);

    /// The last decode did not fail.
    static bool lastDecodeSuccessful() { return lastErrorIndex == -1; }
    /// Byte position where the last decode failed, -1 after a successful one: the character
    /// that could not be read (after white space), the start of a malformed number or
    /// custom-value element, or the text's length when it ended inside a construct.
    static int getLastErrorIndex() { return lastErrorIndex; }
    /// Up to 21 characters of the last decoded text around the failure, from 5 before it to 15
    /// after it (widened to whole UTF-8 characters); empty after a successful decode.
    static std::string getLastErrorSnippet();

    /// Appends a Hashtable as an object or an ArrayList as an array and returns true; returns
    /// false and appends nothing for any other value.
    static bool serializeObjectOrArray(const HashValue& value, std::string& builder);

    /// The text with padChar in front until it is at least `width` UTF-16 units long;
    /// no text stays no text.
    static std::optional<std::string> PadLeft(const std::optional<std::string>& text, int width, char padChar);

private:
    inline static int lastErrorIndex = -1;
    inline static std::string lastDecode;
};

} // namespace VxGameplay::Support
