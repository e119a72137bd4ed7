#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetProblem.h"
#include "platform/render/Color.h"

/// The floats a field accepts: [min, max], or (min, max] with `minExclusive`.
struct AssetFloatRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;

    static AssetFloatRange AtLeast(double min) { return {min}; }
    static AssetFloatRange Above(double min) { return {min, std::numeric_limits<double>::infinity(), true}; }
    static AssetFloatRange Between(double min, double max) { return {min, max}; }
};

/// The whole numbers an unsigned field accepts: [min, max].
struct AssetUnsignedRange {
    uint32_t min = 0;
    uint32_t max = std::numeric_limits<uint32_t>::max();
};

/// Strict reading of one asset file. Every value is checked for its type and range; what is wrong is
/// added to the problem list with the file, the JSON pointer and what was expected against what was
/// found, and the value comes back empty (a field read into a target leaves it untouched). Nothing
/// here throws on bad data.
class AssetJsonReader {
public:
    using Json = nlohmann::json;

    enum class Presence { Optional, Required };

    using FloatRange = AssetFloatRange;
    using UnsignedRange = AssetUnsignedRange;

    /// A parsed file. The JSON library frees a container by first moving its elements to a new
    /// list, which is an allocation that std::terminate()s when memory has run out (as it has when
    /// a load is being unwound by std::bad_alloc); a Document is taken apart leaf by leaf instead,
    /// allocating nothing, in time proportional to its size times its depth (at most MAX_DEPTH).
    class Document {
    public:
        Document() = default;
        Document(Document&& other) noexcept : _root(std::move(other._root)) {}
        Document& operator=(Document&&) = delete;
        Document(const Document&) = delete;
        ~Document();

        const Json* get() const { return &_root; }
        Json& root() { return _root; }

    private:
        Json _root;
    };

    /// How many arrays and objects a file may open one inside another. The deepest shipped file (a
    /// phase with an inline formation) needs 6; the cap keeps a file of nothing but brackets from
    /// costing time and memory in every pass over it.
    static constexpr size_t MAX_DEPTH = 32;

    /// Problems go to `problems`, which must outlive the reader.
    AssetJsonReader(std::string file, std::vector<AssetProblem>& problems);

    const std::string& file() const { return _file; }

    /// The parsed document, or nothing after reporting bad JSON (with line and column), nesting deeper
    /// than MAX_DEPTH (with line and column) or a field given twice in one object. A UTF-8 byte order
    /// mark is skipped.
    std::optional<Document> Parse(std::string_view text);

    void Report(const std::string& pointer, const std::string& message);
    void Warn(const std::string& pointer, const std::string& message);
    /// Put in front of every message from now on ("LEVEL 2: "); empty for none.
    void SetMessagePrefix(std::string prefix) { _prefix = std::move(prefix); }
    /// How many problems (not warnings) this reader has reported: compare two counts to tell whether
    /// a part of the file read cleanly.
    size_t errorCount() const { return _errors; }

    static std::string Child(const std::string& pointer, std::string_view key);
    static std::string Child(const std::string& pointer, size_t index);
    /// A found value as a message shows it: scalars as written, containers as "an object" / "an array".
    static std::string Describe(const Json& value);
    /// "Red", "Blue" and "Green" as `"Red", "Blue", "Green"`.
    static std::string QuotedList(std::span<const std::string_view> names);

    // One value at `pointer`.
    std::optional<uint32_t> Unsigned(const Json& value, const std::string& pointer, UnsignedRange range = {});
    std::optional<int> Integer(const Json& value, const std::string& pointer);
    std::optional<float> Float(const Json& value, const std::string& pointer, FloatRange range = {});
    std::optional<std::string> String(const Json& value, const std::string& pointer);
    /// The index of the value among `names`.
    std::optional<int> Choice(const Json& value, const std::string& pointer, std::span<const std::string_view> names);
    /// "#rrggbb" or "#rrggbbaa".
    std::optional<engine::Color> Colour(const Json& value, const std::string& pointer);
    /// The array, or null when the value is not one or has fewer than `minCount` elements (`what`
    /// names one element in that message: "phase").
    const Json* Array(const Json& value, const std::string& pointer, size_t minCount = 0, std::string_view what = {});

    /// The fields of one JSON object. Building one reports a value that is not an object and every
    /// field not among `known`; reading a field reports it when it is bad or required and missing.
    /// An object left out (value null) reads every field as missing, so optional fields keep their
    /// defaults.
    class Fields {
    public:
        Fields(AssetJsonReader& reader, const Json* value, std::string pointer,
               std::initializer_list<std::string_view> known);
        Fields(AssetJsonReader& reader, const Json* value, std::string pointer,
               std::span<const std::string_view> known);

        /// True when the value is an object (its fields may still be bad).
        bool valid() const { return _object != nullptr; }
        const std::string& pointer() const { return _pointer; }
        std::string PointerOf(std::string_view key) const { return Child(_pointer, key); }
        bool Has(std::string_view key) const { return Get(key) != nullptr; }
        /// The field's value; null when it is left out.
        const Json* Get(std::string_view key) const;

        // Each returns false when the field is bad, or missing while required; `target` then keeps
        // its value. A missing optional field returns true.
        bool Unsigned(std::string_view key, uint32_t& target, UnsignedRange range = {},
                      Presence presence = Presence::Optional);
        bool Integer(std::string_view key, int& target, Presence presence = Presence::Optional);
        bool Float(std::string_view key, float& target, FloatRange range = {}, Presence presence = Presence::Optional);
        bool String(std::string_view key, std::string& target, Presence presence = Presence::Optional);
        bool Choice(std::string_view key, int& target, std::span<const std::string_view> names,
                    Presence presence = Presence::Optional);
        bool Colour(std::string_view key, engine::Color& target, Presence presence = Presence::Optional);
        /// The array field, or null when it is left out (reported if required) or bad.
        const Json* Array(std::string_view key, size_t minCount = 0, std::string_view what = {},
                          Presence presence = Presence::Optional);
        /// A nested object; an invalid one when it is left out (reported if required) or not an object.
        Fields Object(std::string_view key, std::initializer_list<std::string_view> known,
                      Presence presence = Presence::Optional);

    private:
        /// The field, or null when it is left out; reports it missing when required.
        const Json* Find(std::string_view key, Presence presence);

        AssetJsonReader& _reader;
        const Json* _object = nullptr;
        std::string _pointer;
    };

private:
    void Add(const std::string& pointer, const std::string& message, bool warning);
    void Expected(const std::string& pointer, const std::string& expected, const Json& found);

    std::string _file;
    std::vector<AssetProblem>& _problems;
    std::string _prefix;
    size_t _errors = 0;
};
