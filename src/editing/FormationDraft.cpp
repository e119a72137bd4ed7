/*
 * Reads a formation's JSON into an editable draft, writes it back in the layout it came in, and
 * answers the editor's questions about what lies where. FromJson and FromValue share Read, which
 * reports problems through the reader and carries on with what it can still use. A number left out
 * stays none through the draft, so ToValue and ToJson leave it out again; both build their parts
 * with the same small value functions. ToAsset makes the float form instead. ElementAt and
 * ElementsOf go from a problem's JSON pointers back to the parts of the draft.
 */
#include "editing/FormationDraft.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <utility>

#include "data/AssetJsonReader.h"
#include "data/BubbleColorNames.h"
#include "data/FormationGeometry.h"
#include "editing/JsonLayout.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;
using Fields = AssetJsonReader::Fields;
using Number = FormationDraft::Number;
constexpr AssetJsonReader::Presence REQUIRED = AssetJsonReader::Presence::Required;
constexpr std::array<std::string_view, 2> BODY_TYPES = {"pinned", "fixed"};

/// A float field as written (checked as the loader checks it), or none when left out.
Number ReadNumber(AssetJsonReader& reader, const Fields& fields, std::string_view key,
                  AssetJsonReader::FloatRange range = {}, AssetJsonReader::Presence presence = {}) {
    const Json* value = fields.Get(key);
    if (!value) {
        // Only an object that read properly is blamed for a missing field, so one bad object does
        // not bring a further problem for each field it should have had.
        if (presence == REQUIRED && fields.valid())
            reader.Report(fields.pointer(), "missing required field \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    if (!reader.Float(*value, fields.PointerOf(key), range)) return std::nullopt;
    // The range check is done as a float, but the double is what the draft keeps: 0.1 is written
    // back as 0.1, where a trip through float would give 0.10000000149.
    return value->get<double>();
}

void ReadBubbles(AssetJsonReader& reader, const Fields& root, FormationDraft& draft) {
    // Remembers that the field was there even when its list is empty, so that writing the draft
    // does not drop an empty "bubbles" from the file.
    draft.bubblesWritten = root.Has("bubbles");
    const Json* list = root.Get("bubbles");
    if (!list) return;
    if (!list->is_array()) {
        reader.Array(*list, root.PointerOf("bubbles"));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string pointer = AssetJsonReader::Child(root.PointerOf("bubbles"), i);
        Fields f(reader, &(*list)[i], pointer, {"q", "r", "x", "y", "color"});
        if (!f.valid()) continue;
        FormationDraft::Bubble bubble;
        f.Choice("color", bubble.colour, BUBBLE_COLOR_NAMES, REQUIRED);
        const bool lattice = f.Has("q") || f.Has("r");
        const bool free = f.Has("x") || f.Has("y");
        // The two flags are equal when both kinds of position are given or neither is. A single
        // key is enough to choose the kind: "q" alone makes it a lattice bubble, and the required
        // read of "r" then reports what is missing.
        if (lattice == free) {
            reader.Report(pointer, lattice ? "give either q, r (on the lattice) or x, y, not both"
                                           : "missing position: give q, r (on the lattice) or x, y");
        } else if (lattice) {
            LatticeCell cell;
            f.Integer("q", cell.q, REQUIRED);
            f.Integer("r", cell.r, REQUIRED);
            bubble.cell = cell;
        } else {
            bubble.position = {ReadNumber(reader, f, "x", {}, REQUIRED).value_or(0.0),
                               ReadNumber(reader, f, "y", {}, REQUIRED).value_or(0.0)};
        }
        // A bubble with a bad position or colour is still kept, with defaults for what did not
        // read; only an entry whose fields are not valid is skipped above.
        draft.bubbles.push_back(bubble);
    }
}

// Fills a draft from a parsed value, with pointer as the prefix for the problems it reports. A
// problem in one part does not stop the others from being read, so one pass can report several;
// only a root that is not valid ends it early, leaving just the name.
FormationDraft Read(AssetJsonReader& reader, const Json& value, const std::string& pointer, std::string name) {
    FormationDraft draft;
    draft.name = std::move(name);
    Fields root(reader, &value, pointer, {"body", "bubbles", "source"});
    if (!root.valid()) return draft;
    if (root.Has("body")) {
        Fields body = root.Object("body", {"type", "angularDamping"});
        FormationDraft::Body kept;
        int type = 0;
        // The type is kept only when it is one of the two known words; otherwise it stays none and
        // is not written back.
        if (body.Has("type") && body.Choice("type", type, BODY_TYPES))
            kept.type = std::string(BODY_TYPES[static_cast<size_t>(type)]);
        kept.angularDamping = ReadNumber(reader, body, "angularDamping", AssetJsonReader::FloatRange::AtLeast(0));
        // Set even when the object has no fields, so "body": {} differs from no body and is
        // written back as {}.
        draft.body = kept;
    }
    ReadBubbles(reader, root, draft);
    Fields source = root.Object("source", {"x", "y", "bubbles", "star"}, REQUIRED);
    draft.sourceX = ReadNumber(reader, source, "x");
    draft.sourceY = ReadNumber(reader, source, "y");
    if (const Json* list = source.Array("bubbles", 1, "source bubble", REQUIRED)) {
        for (size_t i = 0; i < list->size(); ++i) {
            Fields f(reader, &(*list)[i], AssetJsonReader::Child(source.PointerOf("bubbles"), i), {"x", "y", "radius"});
            FormationDraft::SourceBubble bubble;
            bubble.x = ReadNumber(reader, f, "x");
            bubble.y = ReadNumber(reader, f, "y");
            bubble.radius = ReadNumber(reader, f, "radius", AssetJsonReader::FloatRange::Above(0));
            // Added even when the entry did not read, so entry i of the file stays entry i of
            // sources and a pointer such as /source/bubbles/2 finds its bubble.
            draft.sources.push_back(bubble);
        }
    }
    Fields star = source.Object("star", {"x", "y", "size"}, REQUIRED);
    draft.star.x = ReadNumber(reader, star, "x");
    draft.star.y = ReadNumber(reader, star, "y");
    draft.star.size = ReadNumber(reader, star, "size", AssetJsonReader::FloatRange::Above(0));
    return draft;
}

void Put(Ordered& object, const char* key, const Number& value) {
    if (value) object[key] = *value;
}

// The cell decides the form: a bubble that has one is written as q and r and its position is
// ignored. The ordered JSON type keeps the keys in the order they are set here. The colour indexes
// the name table unchecked, so it must be in range.
Ordered BubbleValue(const FormationDraft::Bubble& bubble) {
    Ordered value = Ordered::object();
    if (bubble.cell) {
        value["q"] = bubble.cell->q;
        value["r"] = bubble.cell->r;
    } else {
        value["x"] = bubble.position.x;
        value["y"] = bubble.position.y;
    }
    value["color"] = std::string(BUBBLE_COLOR_NAMES[static_cast<size_t>(bubble.colour)]);
    return value;
}

Ordered BodyValue(const FormationDraft::Body& body) {
    Ordered value = Ordered::object();
    if (body.type) value["type"] = *body.type;
    Put(value, "angularDamping", body.angularDamping);
    return value;
}

Ordered SourceBubblesValue(const FormationDraft& draft) {
    Ordered list = Ordered::array();
    for (const FormationDraft::SourceBubble& bubble : draft.sources) {
        Ordered value = Ordered::object();
        Put(value, "x", bubble.x);
        Put(value, "y", bubble.y);
        Put(value, "radius", bubble.radius);
        list.push_back(std::move(value));
    }
    return list;
}

Ordered StarValue(const FormationDraft::Star& star) {
    Ordered value = Ordered::object();
    Put(value, "x", star.x);
    Put(value, "y", star.y);
    Put(value, "size", star.size);
    return value;
}

std::optional<size_t> IndexAfter(std::string_view pointer, std::string_view prefix) {
    if (pointer.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view rest = pointer.substr(prefix.size());
    size_t index = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    if (error != std::errc() || end == rest.data() || (end != rest.data() + rest.size() && *end != '/'))
        return std::nullopt;
    return index;
}

bool Under(std::string_view pointer, std::string_view prefix) {
    return pointer.substr(0, prefix.size()) == prefix &&
           (pointer.size() == prefix.size() || pointer[prefix.size()] == '/');
}

}  // namespace

glm::dvec2 FormationDraft::Bubble::Centre() const { return cell ? cell->Position() : position; }

// Starts with one source bubble because Read requires at least one. The zeros are set rather than
// left as none, so the new file spells out its source position.
FormationDraft FormationDraft::Empty(std::string name) {
    FormationDraft draft;
    draft.name = std::move(name);
    draft.sourceX = 0.0;
    draft.sourceY = 0.0;
    draft.sources.push_back({0.0, 0.0, LATTICE_SOURCE_RADIUS});
    draft.star = {0.0, 0.0, 1.4};
    return draft;
}

FormationDraft FormationDraft::FromJson(std::string_view text, std::string name, const std::string& file,
                                        std::vector<AssetProblem>& problems) {
    AssetJsonReader reader(file, problems);
    std::optional<AssetJsonReader::Document> document = reader.Parse(text);
    if (!document) {
        FormationDraft draft;
        draft.name = std::move(name);
        return draft;
    }
    FormationDraft draft = Read(reader, *document->get(), "", std::move(name));
    // The style comes from the raw text, since parsing loses spacing and line breaks. FromValue
    // has no text to take it from and leaves the default layout.
    draft.layout = JsonLayout::Style::Of(text);
    return draft;
}

FormationDraft FormationDraft::FromValue(const nlohmann::json& value, std::string name, const std::string& file,
                                         const std::string& pointer, std::vector<AssetProblem>& problems) {
    AssetJsonReader reader(file, problems);
    return Read(reader, value, pointer, std::move(name));
}

nlohmann::ordered_json FormationDraft::ToValue() const {
    Ordered value = Ordered::object();
    if (body) value["body"] = BodyValue(*body);
    if (bubblesWritten || !bubbles.empty()) {
        Ordered list = Ordered::array();
        for (const Bubble& bubble : bubbles) list.push_back(BubbleValue(bubble));
        value["bubbles"] = std::move(list);
    }
    Ordered source = Ordered::object();
    Put(source, "x", sourceX);
    Put(source, "y", sourceY);
    source["bubbles"] = SourceBubblesValue(*this);
    source["star"] = StarValue(star);
    value["source"] = std::move(source);
    return value;
}

// Builds the top-level fields as text first and joins them afterwards, so the comma after each
// depends only on whether another follows. It has to write the same fields in the same order as
// ToValue.
std::string FormationDraft::ToJson() const {
    // The shipped layout: the body on one line, a bubble a line, and the source either on its
    // field's line or with its position on one line and its bubbles and star on one line each.
    std::vector<std::string> fields;
    if (body) fields.push_back("  " + JsonLayout::Field("body", BodyValue(*body), layout));
    if (bubbles.empty()) {
        if (bubblesWritten) fields.push_back("  \"bubbles\": []");
    } else {
        std::string text = "  \"bubbles\": [\n";
        for (size_t i = 0; i < bubbles.size(); ++i) {
            text +=
                "    " + JsonLayout::Inline(BubbleValue(bubbles[i]), layout) + (i + 1 < bubbles.size() ? ",\n" : "\n");
        }
        fields.push_back(text + "  ]");
    }
    if (layout.sourceOnOneLine) {
        fields.push_back("  " + JsonLayout::Field("source", ToValue()["source"], layout));
    } else {
        std::vector<std::string> source;
        std::string position;
        if (sourceX) position = JsonLayout::Field("x", *sourceX, layout);
        // The separator goes in only when x was written: with both the line reads x, comma, y;
        // with y alone it has no leading comma; with neither the line is left out.
        if (sourceY) position += (position.empty() ? "" : ", ") + JsonLayout::Field("y", *sourceY, layout);
        if (!position.empty()) source.push_back(position);
        source.push_back(JsonLayout::Field("bubbles", SourceBubblesValue(*this), layout));
        source.push_back(JsonLayout::Field("star", StarValue(star), layout));
        std::string text = "  \"source\": {\n";
        for (size_t i = 0; i < source.size(); ++i) text += "    " + source[i] + (i + 1 < source.size() ? ",\n" : "\n");
        fields.push_back(text + "  }");
    }

    std::string out = "{\n";
    for (size_t i = 0; i < fields.size(); ++i) out += fields[i] + (i + 1 < fields.size() ? ",\n" : "\n");
    return out + "}\n";
}

FormationAsset FormationDraft::ToAsset() const {
    FormationAsset asset;
    asset.name = name;
    // Positions are worked out in double and narrowed to float only here, so the rounding never
    // gets back into the draft.
    for (const Bubble& bubble : bubbles) asset.bubbles.push_back({glm::vec2(bubble.Centre()), bubble.colour});
    asset.source.position = glm::vec2(SourcePosition());
    for (const SourceBubble& bubble : sources)
        asset.source.bubbles.push_back({glm::vec2(bubble.Offset()), static_cast<float>(bubble.Radius())});
    asset.source.star = {glm::vec2(star.Offset()), static_cast<float>(star.Size())};
    if (body) {
        // An absent type compares unequal to "fixed", so it leaves the asset's default type just
        // as "pinned" does.
        if (body->type == "fixed") asset.body.type = FormationAsset::BodyType::Fixed;
        if (body->angularDamping) asset.body.angularDamping = static_cast<float>(*body->angularDamping);
    }
    return asset;
}

// Matches by cell only: a bubble placed by x and y has no cell and is never found, even if its
// centre falls exactly on this one.
std::optional<size_t> FormationDraft::BubbleAt(LatticeCell cell) const {
    for (size_t i = 0; i < bubbles.size(); ++i) {
        if (bubbles[i].cell == cell) return i;
    }
    return std::nullopt;
}

std::optional<size_t> FormationDraft::SourceAt(glm::dvec2 point) const {
    for (size_t i = 0; i < sources.size(); ++i) {
        const glm::dvec2 d = SourcePosition() + sources[i].Offset() - point;
        // Compares squared lengths, so no root is needed, and a point exactly on the rim counts as
        // inside. Where source bubbles overlap, the first in the list wins.
        if (d.x * d.x + d.y * d.y <= sources[i].Radius() * sources[i].Radius()) return i;
    }
    return std::nullopt;
}

// Tests a bubble as it would sit in the cell, whether or not one is there. Source offsets are
// relative to the source position, so that is added before the circles are compared.
bool FormationDraft::UnderSource(LatticeCell cell) const {
    const FormationGeometry::Circle bubble{glm::vec2(cell.Position()), FormationGeometry::BUBBLE_RADIUS};
    return std::any_of(sources.begin(), sources.end(), [&](const SourceBubble& source) {
        return FormationGeometry::Overlap(
            bubble, {glm::vec2(SourcePosition() + source.Offset()), static_cast<float>(source.Radius())});
    });
}

bool FormationDraft::OverlapsBubble(LatticeCell cell) const {
    const FormationGeometry::Circle placed{glm::vec2(cell.Position()), FormationGeometry::BUBBLE_RADIUS};
    return std::any_of(bubbles.begin(), bubbles.end(), [&](const Bubble& bubble) {
        // The bubble already in this cell is left out, since it would overlap itself. One placed
        // freely has no cell, so it is compared even when it covers the same spot.
        return bubble.cell != cell &&
               FormationGeometry::Overlap(placed, {glm::vec2(bubble.Centre()), FormationGeometry::BUBBLE_RADIUS});
    });
}

std::vector<int> FormationDraft::ColorsAvailable() const {
    std::set<int> used;
    for (const Bubble& bubble : bubbles) used.insert(bubble.colour);
    for (int colour = 0; colour < static_cast<int>(BUBBLE_COLOR_NAMES.size()); ++colour) {
        // The insert succeeds only for a colour not yet used, and the loop stops there, so just
        // the lowest unused colour is added: {0, 2} gives {0, 1, 2}. With every colour in use
        // nothing is added.
        if (used.insert(colour).second) break;
    }
    return {used.begin(), used.end()};
}

// The more specific prefixes come first because "/source" also covers them:
// "/source/bubbles/2/radius" is source bubble 2, while "/source/bubbles" with no index falls
// through to the source itself.
FormationDraft::Element FormationDraft::ElementAt(std::string_view pointer) {
    if (const auto index = IndexAfter(pointer, "/bubbles/")) return {Element::Kind::Bubble, *index};
    if (const auto index = IndexAfter(pointer, "/source/bubbles/")) return {Element::Kind::SourceBubble, *index};
    if (Under(pointer, "/source/star")) return {Element::Kind::Star, 0};
    if (Under(pointer, "/source")) return {Element::Kind::Source, 0};
    if (Under(pointer, "/body")) return {Element::Kind::Body, 0};
    return {};
}

std::vector<FormationDraft::Element> FormationDraft::ElementsOf(const AssetProblem& problem) {
    std::vector<Element> elements{ElementAt(problem.pointer)};
    const std::string& message = problem.message;
    for (size_t at = message.find('/'); at != std::string::npos; at = message.find('/', at + 1)) {
        // A pointer is taken to start at the beginning of the message or after a space or an
        // opening bracket. This passes over its inner slashes, so "/bubbles/3" is looked up once
        // and not again from "/3".
        if (at > 0 && message[at - 1] != ' ' && message[at - 1] != '(') continue;
        const size_t end = message.find_first_of(" ),", at);
        const Element named =
            ElementAt(std::string_view(message).substr(at, end == std::string::npos ? end : end - at));
        // The problem's own element is first in the list whatever it is; those named in the
        // message are added only if they point at a part and are not there already.
        if (named.kind != Element::Kind::Whole && std::find(elements.begin(), elements.end(), named) == elements.end())
            elements.push_back(named);
    }
    return elements;
}
