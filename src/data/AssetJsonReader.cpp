/*
 * Turns the text of a JSON asset into a tree and reads typed, range-checked values out of it,
 * gathering problems as it goes. Parse refuses text nested too deeply, builds the tree, then makes
 * a second pass for repeated keys. Fields wraps one object of that tree: its typed readers look a
 * key up, hand the value to the reader of the same name in AssetJsonReader, and write the target
 * only on success. A problem carries the JSON pointer of the place it concerns; errors are
 * counted, warnings are not.
 */
#include "data/AssetJsonReader.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

using Json = nlohmann::json;

// Parse drops this mark before anything is counted, so columns on the first line start at the
// first real character.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 1000000 gives "1e+06", well
// within the 32 characters.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An infinite limit counts as no limit and is left out: an inclusive minimum of 0 with an infinite
// maximum gives "a number of at least 0".
std::string FloatExpectation(const AssetJsonReader::FloatRange& range) {
    const bool hasMin = std::isfinite(range.min);
    const bool hasMax = std::isfinite(range.max);
    if (hasMin && hasMax) return "a number from " + Number(range.min) + " to " + Number(range.max);
    if (hasMin) return (range.minExclusive ? "a number greater than " : "a number of at least ") + Number(range.min);
    if (hasMax) return "a number of at most " + Number(range.max);
    return "a number";
}

// The largest uint32_t stands for "no upper limit", so it is not spelled out in the message.
std::string UnsignedExpectation(const AssetJsonReader::UnsignedRange& range) {
    if (range.max == std::numeric_limits<uint32_t>::max()) {
        return range.min == 0 ? "a non-negative whole number"
                              : "a whole number of at least " + std::to_string(range.min);
    }
    return "a whole number from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

// The digit's value from 0 to 15, or -1 for any other character; Colour tests for the -1 before it
// computes a channel.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The DOM parser keeps the last of two equal keys without a word; this second pass finds them,
/// with the pointer of the repeated field. Each open level holds only its own key or index, so the
/// memory grows with the file, not with the square of its depth; a pointer is spelled out only for a
/// repeated key.
class RepeatedKeyFinder : public nlohmann::json_sax<Json> {
public:
    // In the order of the text; a key given three times in one object is listed twice.
    std::vector<std::string> repeated;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool string(string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        // A key comes only inside an object, so start_object has already pushed a level.
        Level& level = _levels.back();
        const auto [at, inserted] = level.keys.insert(key);
        // For a repeated key, insert returns the element already in the set, so this points at the
        // set's own copy and not at the parser's string.
        level.key = &*at;
        if (!inserted) repeated.push_back(PointerOfCurrent());
        return true;
    }
    // Ends the pass. Parse starts it only on text that the DOM parser has already accepted.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open array or object: an array uses `index`, an object uses `key` and `keys`.
    struct Level {
        bool array = false;
        // Elements already finished, which is also the index of the one being read.
        size_t index = 0;
        const std::string* key = nullptr;  // in `keys`, whose nodes stay put
        std::set<std::string> keys;
    };

    /// The pointer of the value being read at the innermost level.
    std::string PointerOfCurrent() const {
        std::string pointer;
        // From the outermost level inwards: at the second "a" of [{"a":1,"a":2}] the array adds
        // "/0" and the object "/a", giving "/0/a".
        for (const Level& level : _levels) {
            pointer = level.array ? AssetJsonReader::Child(pointer, level.index)
                                  : AssetJsonReader::Child(pointer, level.key ? *level.key : std::string());
        }
        return pointer;
    }
    bool Scalar() {
        // In [7, {"a":1}] the 7 moves the index from 0 to 1; the object moves it to 2, but only
        // when it closes, so pointers inside it still say 1.
        if (!_levels.empty() && _levels.back().array) ++_levels.back().index;
        return true;
    }
    bool Open(bool array) {
        _levels.push_back({array, 0, nullptr, {}});
        return true;
    }
    bool Close() {
        // The level goes first, so that Scalar counts the finished container as an element of the
        // level around it.
        _levels.pop_back();
        return Scalar();
    }

    std::vector<Level> _levels;
};

/// Where the text first opens more than `maxDepth` arrays and objects, one inside another: the line
/// and column (from 1) of that bracket. Strings are skipped; the text need not be valid JSON (the
/// parser says what else is wrong with it), and nothing is allocated, so a file of nothing but "["
/// costs one pass.
std::optional<std::pair<size_t, size_t>> TooDeep(std::string_view text, size_t maxDepth) {
    size_t depth = 0, line = 1, lineStart = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // Counted before the string state is looked at, so a raw line break inside a string
            // still moves the line on.
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            // The character after a backslash is passed over whatever it is: an escaped quote does
            // not end the string, and the second of two backslashes does not escape what follows.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" stops at the third bracket: i is 2 and lineStart 0, so the
            // column is 3. Columns count bytes.
            if (++depth > maxDepth) return std::pair{line, i - lineStart + 1};
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for a depth above zero keeps a stray closing bracket from wrapping the
            // unsigned count round to a huge value.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

// get_ref is asked only for the type just checked, so it cannot throw here.
AssetJsonReader::Document::~Document() {  // NOLINT(bugprone-exception-escape)
    // Each step removes the last leaf below the root: a scalar or an empty container, whose
    // destruction allocates nothing.
    while (!_root.empty() && (_root.is_array() || _root.is_object())) {
        // Goes down through last children to a leaf and starts again from the root after each
        // removal. [1,[2,3]] loses 3, then 2, then the emptied inner array, then 1.
        Json* parent = &_root;
        for (;;) {
            // back() and prev(end()) need an element: the outer loop's test ensures one in the
            // root, the break below in each container further down.
            Json& last = parent->is_array() ? parent->back() : std::prev(parent->end()).value();
            if (!(last.is_array() || last.is_object()) || last.empty()) break;
            parent = &last;
        }
        if (parent->is_array())
            parent->get_ref<Json::array_t&>().pop_back();
        else
            parent->get_ref<Json::object_t&>().erase(std::prev(parent->get_ref<Json::object_t&>().end()));
    }
}

AssetJsonReader::AssetJsonReader(std::string file, std::vector<AssetProblem>& problems)
    : _file(std::move(file)), _problems(problems) {}

std::optional<AssetJsonReader::Document> AssetJsonReader::Parse(std::string_view text) {
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    // Comes before the parser, so a tree deeper than the limit is never built.
    if (const auto at = TooDeep(text, MAX_DEPTH)) {
        Report("", "nested too deeply at line " + std::to_string(at->first) + ", column " + std::to_string(at->second) +
                       ": more than " + std::to_string(MAX_DEPTH) +
                       " arrays and objects one inside another (an asset file needs fewer than 10)");
        return std::nullopt;
    }
    // Parsed straight into a Document, so a parse that runs out of memory leaves a tree that is
    // freed without allocating.
    Document document;
    try {
        // The last argument makes the builder throw its errors, which the handlers below turn into
        // problems.
        nlohmann::detail::json_sax_dom_parser<Json> builder(document.root(), true);
        Json::sax_parse(text, &builder);
    } catch (const Json::parse_error& e) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 3, column 1: ...".
        std::string what = e.what();
        const size_t at = what.find("parse error at ");
        what = at == std::string::npos ? what : what.substr(at + std::string_view("parse error ").size());
        Report("", "invalid JSON " + what);
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Numbers too large for a double, for one.
        std::string what = e.what();
        // Cuts off the bracketed exception name in front and leaves the library's own sentence.
        const size_t end = what.find("] ");
        Report("", "invalid JSON: " + (end == std::string::npos ? what : what.substr(end + 2)));
        return std::nullopt;
    }
    // Runs only once the text has parsed, so the result of this pass needs no check.
    RepeatedKeyFinder finder;
    Json::sax_parse(text, &finder);
    for (const std::string& pointer : finder.repeated) {
        // A slash within a key is written "~1" in a pointer, so the last slash is where the last
        // key starts.
        Report(pointer, "field \"" + pointer.substr(pointer.rfind('/') + 1) + "\" is given more than once");
    }
    // Refused only after the loop, so one run names each repeated key.
    if (!finder.repeated.empty()) return std::nullopt;
    return document;
}

void AssetJsonReader::Report(const std::string& pointer, const std::string& message) { Add(pointer, message, false); }

void AssetJsonReader::Warn(const std::string& pointer, const std::string& message) { Add(pointer, message, true); }

// Report and Warn both end here: the current prefix goes before the message, and only an error
// raises the count.
void AssetJsonReader::Add(const std::string& pointer, const std::string& message, bool warning) {
    _problems.push_back({_file, pointer, _prefix + message, warning});
    if (!warning) ++_errors;
}

void AssetJsonReader::Expected(const std::string& pointer, const std::string& expected, const Json& found) {
    Report(pointer, "expected " + expected + ", found " + Describe(found));
}

// Adds one step to a JSON pointer: key "a/b" under "/x" gives "/x/a~1b". Going character by
// character, it never escapes a "~" that it has just written itself.
std::string AssetJsonReader::Child(const std::string& pointer, std::string_view key) {
    std::string result = pointer + "/";
    for (const char c : key) {
        if (c == '~')
            result += "~0";
        else if (c == '/')
            result += "~1";
        else
            result += c;
    }
    return result;
}

std::string AssetJsonReader::Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Containers are only named, since their text could be as long as the file. Scalars are spelled as
// JSON, so the string "5" keeps its quotes and differs from the number 5.
std::string AssetJsonReader::Describe(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    return value.dump();
}

std::string AssetJsonReader::QuotedList(std::span<const std::string_view> names) {
    std::string list;
    for (const std::string_view name : names) {
        if (!list.empty()) list += ", ";
        list += "\"" + std::string(name) + "\"";
    }
    return list;
}

std::optional<uint32_t> AssetJsonReader::Unsigned(const Json& value, const std::string& pointer, UnsignedRange range) {
    // Negative whole numbers are stored as signed, others as unsigned.
    if (value.is_number_integer() && (value.is_number_unsigned() || value.get<int64_t>() == 0)) {
        // A signed value passes the test above only when it is zero, as "-0" does. A number
        // written 3.0 is stored as floating point and is refused.
        const uint64_t number = value.is_number_unsigned() ? value.get<uint64_t>() : 0;
        // Compared in 64 bits before narrowing: 4294967296 would become 0 as a uint32_t and could
        // pass as a valid value.
        if (number >= range.min && number <= range.max) return static_cast<uint32_t>(number);
    }
    Expected(pointer, UnsignedExpectation(range), value);
    return std::nullopt;
}

std::optional<int> AssetJsonReader::Integer(const Json& value, const std::string& pointer) {
    constexpr int64_t LIMIT = 1'000'000;  // far beyond any lattice, and safe to compute with
    // Compared as unsigned, because a number beyond the int64_t range would come out negative if
    // read as int64_t.
    if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(LIMIT))
        return static_cast<int>(value.get<uint64_t>());
    // is_number_integer is true of unsigned values too. Without excluding them, one over the limit
    // would get through here, where only the lower bound is tested.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= -LIMIT)
        return static_cast<int>(value.get<int64_t>());
    // A whole number out of range is told the range; anything else is told only that it must be
    // whole.
    Expected(pointer, value.is_number_integer() ? "a whole number from -1000000 to 1000000" : "a whole number", value);
    return std::nullopt;
}

std::optional<float> AssetJsonReader::Float(const Json& value, const std::string& pointer, FloatRange range) {
    // Whole numbers count as well, so 2 reads as 2.0; the string "2" is not converted.
    if (value.is_number()) {
        const double number = value.get<double>();
        const bool aboveMin = range.minExclusive ? number > range.min : number >= range.min;
        if (aboveMin && number <= range.max) {
            // A finite double may still not fit a float: 1e39 passes an infinite maximum, but
            // float ends near 3.4e38.
            if (std::isfinite(static_cast<float>(number))) return static_cast<float>(number);
            Report(pointer, "number " + Describe(value) + " is too large");
            return std::nullopt;
        }
    }
    Expected(pointer, FloatExpectation(range), value);
    return std::nullopt;
}

std::optional<std::string> AssetJsonReader::String(const Json& value, const std::string& pointer) {
    if (value.is_string()) return value.get<std::string>();
    Expected(pointer, "a string", value);
    return std::nullopt;
}

std::optional<int> AssetJsonReader::Choice(const Json& value, const std::string& pointer,
                                           std::span<const std::string_view> names) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            // The position in `names` is the result, so the order of that list must match the
            // numbers the caller gives its choices. Case matters.
            if (text == names[i]) return static_cast<int>(i);
        }
    }
    Expected(pointer, "one of " + QuotedList(names), value);
    return std::nullopt;
}

std::optional<engine::Color> AssetJsonReader::Colour(const Json& value, const std::string& pointer) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The length is settled first, so the digit loop and the channel reads stay inside the
        // text: 7 characters without alpha, 9 with it.
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        for (size_t i = 1; hex && i < text.size(); ++i) hex = HexDigit(text[i]) >= 0;
        if (hex) {
            const auto channel = [&text](size_t at) {
                // Two digits make 0 to 255, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about
                // 0.502.
                return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.0f;
            };
            // Channels start at 1, 3, 5 and 7, just past the "#"; without an alpha pair the colour
            // is opaque.
            return engine::Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
        }
    }
    Expected(pointer, "a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
    return std::nullopt;
}

// Checks the array and its length, not its elements. A null result has already been reported.
const Json* AssetJsonReader::Array(const Json& value, const std::string& pointer, size_t minCount,
                                   std::string_view what) {
    if (!value.is_array()) {
        Expected(pointer, "an array", value);
        return nullptr;
    }
    if (value.size() < minCount) {
        const std::string noun = what.empty() ? std::string("element") : std::string(what);
        // With a minimum of 1 the test above fails only for an empty array, so the message can say
        // so.
        Report(pointer, minCount == 1 ? "expected at least one " + noun + ", found an empty array"
                                      : "expected at least " + std::to_string(minCount) + " " + noun + "s, found " +
                                            std::to_string(value.size()));
        return nullptr;
    }
    // Points into the caller's tree, so it must not outlive that tree.
    return &value;
}

AssetJsonReader::Fields::Fields(AssetJsonReader& reader, const Json* value, std::string pointer,
                                std::initializer_list<std::string_view> known)
    : Fields(reader, value, std::move(pointer), std::span<const std::string_view>(known.begin(), known.size())) {}

AssetJsonReader::Fields::Fields(AssetJsonReader& reader, const Json* value, std::string pointer,
                                std::span<const std::string_view> known)
    : _reader(reader), _pointer(std::move(pointer)) {
    // A null value is an absent object, which is no problem to report here. `_object` then stays
    // null, as it does for a value of the wrong type below.
    if (!value) return;
    if (!value->is_object()) {
        _reader.Expected(_pointer, "an object", *value);
        return;
    }
    _object = value;
    // An unknown field is an error, so a misspelt optional key does not silently leave its target
    // at the old value.
    for (const auto& [key, field] : value->items()) {
        bool isKnown = false;
        for (const std::string_view name : known) isKnown = isKnown || key == name;
        if (isKnown) continue;
        const std::vector<std::string_view> names(known.begin(), known.end());
        _reader.Report(PointerOf(key), "unknown field \"" + key + "\" (expected " +
                                           (names.size() == 1 ? "" : "one of ") + QuotedList(names) + ")");
    }
}

const Json* AssetJsonReader::Fields::Get(std::string_view key) const {
    if (!_object) return nullptr;
    const auto it = _object->find(key);
    // A field holding JSON null is found, not missing: the typed readers then refuse it as a value
    // of the wrong type.
    return it == _object->end() ? nullptr : &*it;
}

const Json* AssetJsonReader::Fields::Find(std::string_view key, Presence presence) {
    const Json* value = Get(key);
    // `_object` is tested so that an absent or mistyped object does not also bring a report for
    // each of its required fields.
    if (!value && _object && presence == Presence::Required)
        _reader.Report(_pointer, "missing required field \"" + std::string(key) + "\"");
    return value;
}

namespace {

/// Shared by the typed field readers: a missing optional field is fine, a missing required one has
/// already been reported by Find.
template <class T, class Read>
bool ReadField(const Json* value, AssetJsonReader::Presence presence, T& target, Read read) {
    // The target keeps what it held, so a default set beforehand survives a missing optional
    // field.
    if (!value) return presence == AssetJsonReader::Presence::Optional;
    std::optional<T> result = read(*value);
    // `read` has already reported why, and the target is untouched.
    if (!result) return false;
    target = std::move(*result);
    return true;
}

}  // namespace

// True when the target was written or an optional field is absent. A missing required field is
// reported at the object's pointer, a bad value at the field's own; the typed readers below work
// the same way.
bool AssetJsonReader::Fields::Unsigned(std::string_view key, uint32_t& target, UnsignedRange range, Presence presence) {
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.Unsigned(v, PointerOf(key), range); });
}

bool AssetJsonReader::Fields::Integer(std::string_view key, int& target, Presence presence) {
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.Integer(v, PointerOf(key)); });
}

bool AssetJsonReader::Fields::Float(std::string_view key, float& target, FloatRange range, Presence presence) {
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.Float(v, PointerOf(key), range); });
}

bool AssetJsonReader::Fields::String(std::string_view key, std::string& target, Presence presence) {
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.String(v, PointerOf(key)); });
}

bool AssetJsonReader::Fields::Choice(std::string_view key, int& target, std::span<const std::string_view> names,
                                     Presence presence) {
    // The target receives the index of the matching name, not the text.
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.Choice(v, PointerOf(key), names); });
}

bool AssetJsonReader::Fields::Colour(std::string_view key, engine::Color& target, Presence presence) {
    return ReadField(Find(key, presence), presence, target,
                     [&](const Json& v) { return _reader.Colour(v, PointerOf(key)); });
}

const Json* AssetJsonReader::Fields::Array(std::string_view key, size_t minCount, std::string_view what,
                                           Presence presence) {
    const Json* value = Find(key, presence);
    // Null stands for an absent optional field as well as for a refused one; only the refusal adds
    // a problem.
    return value ? _reader.Array(*value, PointerOf(key), minCount, what) : nullptr;
}

AssetJsonReader::Fields AssetJsonReader::Fields::Object(
    std::string_view key, std::initializer_list<std::string_view> known, Presence presence) {
    // An absent or mistyped object still gives a Fields that can be read: its optional reads
    // return true and leave their targets alone, its required ones return false, and neither adds
    // a report.
    return Fields(_reader, Find(key, presence), PointerOf(key), known);
}
