/*
 * Reads and writes the text form of a recorded session. Load takes a whole file into memory and
 * hands it to Parse, which walks it line by line, fills the header, time steps and events, and
 * throws at the first line that breaks a rule. The writing functions build single lines in the
 * same grammar, and both directions share the kind names and the key text helpers, so a change on
 * one side needs its match on the other. While parsing, the count of time steps read so far
 * doubles as the current frame number.
 */
#include "platform/input/InputRecording.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace engine {

namespace {

using Kind = InputSystem::InputEvent::Kind;

constexpr int MAX_SCREEN_SIDE = 16384;
constexpr int32_t MAX_LEVEL = 1000000;  // as the command line allows

// Indexed by the numeric value of Kind, so the order here must follow the enumerators and a new
// kind needs its entry, or KindName reads the wrong name or past the end. The names are also the
// first words of lines on disk: renaming one makes existing recordings unreadable.
constexpr std::string_view KIND_NAMES[] = {"press", "move",   "release", "key-down",  "key-up",
                                           "leave", "return", "press-2", "release-2", "wheel"};

std::string_view KindName(Kind kind) { return KIND_NAMES[static_cast<size_t>(kind)]; }

std::optional<Kind> KindFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(KIND_NAMES); ++i)
        if (KIND_NAMES[i] == name) return static_cast<Kind>(i);
    return std::nullopt;
}

/// A screen point follows the frame number (the wheel's notches in its y).
bool IsPointer(Kind kind) {
    return kind == Kind::Press || kind == Kind::Move || kind == Kind::Release || kind == Kind::SecondaryPress ||
           kind == Kind::SecondaryRelease || kind == Kind::Wheel;
}

/// The player switching away and back: a frame number and nothing else.
bool IsMoment(Kind kind) { return kind == Kind::Leave || kind == Kind::Return; }

// Without a precision, to_chars writes the fewest digits that read back to the same float,
// whatever the locale: 0.5f becomes "0.5". It adds no terminating zero, so the string is cut at
// result.ptr.
std::string Shortest(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The tokens are views into the caller's text, not copies. Parse relies on this when it works out
// where in the line a key name starts.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        // The last token has no blank after it, so the search gives npos and is clamped to the
        // line's end.
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// The number must use up the whole token, so "12x", "+5" and an empty token are refused, as is a
// value that does not fit T. For an unsigned T a minus sign is refused too.
template <class T>
std::optional<T> WholeNumber(std::string_view token) {
    T value{};
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

// from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of time
// steps and points.
std::optional<float> Float(std::string_view token) {
    float value = 0.0f;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Several-digit names never occur, nor a minus before digits, so such text always means a code.
bool IsKeyCodeText(std::string_view text) {
    // A single character is left to be a key name: "5" and "-" are names, while "05" and "-5" are
    // codes.
    if (text.size() < 2) return false;
    return AllDigits(text.front() == '-' ? text.substr(1) : text);
}

/// A name that survives a line of text: no control characters (SDL names key 10 with a raw line
/// feed), nothing at either end that the reader trims, not a comment.
bool FitsOnALine(std::string_view name) {
    if (name.empty() || name.front() == '#' || name.front() == ' ' || name.back() == ' ' || name.back() == '\t')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 name from 0x80 up are negative and would
        // count as control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

/// A key as a tester reads it: its name when the name reads back as the same key, else its code,
/// in at least two characters: a lone digit is the name of a digit key, so SDL's code 0 for a key
/// it cannot map is written "00", not "0" (which reads back as the key "0").
std::string KeyText(int32_t code) {
    // Copied into a string at once, since SDL may reuse the buffer it returns at the next call.
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));  // returned by move
    const bool readsBack =
        FitsOnALine(name) && !IsKeyCodeText(name) && InputSystem::KeyFromName(name) == static_cast<KeyCode>(code);
    if (readsBack) return name;
    const std::string digits = std::to_string(code);
    // Code 5 is written "05", which reads back as 5; a negative code has two characters already.
    return digits.size() < 2 ? "0" + digits : digits;
}

// The inverse of KeyText. Codes are tried first, so "00" gives key 0, whereas a name that maps to
// None is unknown. A code too large for 32 bits is refused as well.
std::optional<int32_t> KeyFromText(std::string_view text) {
    if (IsKeyCodeText(text)) return WholeNumber<int32_t>(text);
    const KeyCode key = InputSystem::KeyFromName(text);
    if (key == KeyCode::None) return std::nullopt;
    return static_cast<int32_t>(key);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

InputRecording::ParseError::ParseError(std::string file, size_t line, std::string reason)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
      _file(std::move(file)),
      _line(line),
      _reason(std::move(reason)) {}

InputRecording InputRecording::Load(const std::string& path) {
    std::error_code error;
    // On some platforms a folder opens as a stream and fails only when read, so it is ruled out
    // first. With the error code nothing is thrown for a missing path; the open below reports it.
    if (std::filesystem::is_directory(path, error)) throw ParseError(path, 0, "is a folder, not a recording");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ParseError(path, 0, std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    // An empty file leaves the text empty, and Parse reports that as an error.
    text << in.rdbuf();
    if (in.bad()) throw ParseError(path, 0, std::string("cannot be read: ") + std::strerror(errno));
    return Parse(text.str(), path);
}

InputRecording InputRecording::Parse(std::string_view text, const std::string& source) {
    // The recorder ends every line it writes; a last line without its line end was cut off while
    // written (a full disk, a crash) and may read as something it never said ("dt 0.01" for
    // "dt 0.0166"), so it is left out. When it held input, the frame it belonged to is incomplete
    // and is left out with it: the replay ends with the last whole frame.
    const size_t lastLineStart = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
    const std::string_view torn = text.substr(lastLineStart);
    const std::vector<std::string_view> tornTokens = Tokens(torn);
    // Blank leftovers do not count as torn input: only spaces or tabs, or a lone carriage return,
    // which Tokens does not treat as a separator.
    const bool tornMatters = !tornTokens.empty() && !(tornTokens.size() == 1 && tornTokens[0] == "\r");
    text = text.substr(0, lastLineStart);

    InputRecording recording;
    size_t lineNumber = 0;
    // Throws on every call, so the code after a failed check may use the optional it tested. The
    // line number is captured by reference and is that of the line being read.
    auto fail = [&](const std::string& reason) { throw ParseError(source, lineNumber, reason); };

    bool sawMagic = false, sawSeed = false, sawScreen = false;
    // Everything a replay depends on must be there before it can start.
    auto requireHeader = [&] {
        if (!sawSeed) fail("no 'seed' line before the first frame");
        if (!sawScreen) fail("no 'screen' line before the first frame");
    };

    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on Windows
        const std::vector<std::string_view> tokens = Tokens(line);
        // Blank lines and comments may stand anywhere, even before the magic line, and still count
        // in the line numbers.
        if (tokens.empty() || tokens[0].front() == '#') continue;
        const std::string_view kind = tokens[0];

        if (!sawMagic) {
            if (kind != MAGIC)
                fail("not a recording: the first line must be '" + std::string(MAGIC) + " " + std::to_string(VERSION) +
                     "'");
            if (tokens.size() != 2) fail("'" + std::string(MAGIC) + "' needs exactly one field, the format version");
            const auto version = WholeNumber<int>(tokens[1]);
            if (!version) fail("the format version must be a whole number, found " + Quoted(tokens[1]));
            if (*version != VERSION)
                fail("format version " + std::to_string(*version) + " is not one this game reads (it reads " +
                     std::to_string(VERSION) + ")");
            sawMagic = true;
            continue;
        }

        // The first accepted frame line closes the header for good.
        const bool headerOver = !recording.deltas.empty();
        // `fields` leaves out the kind word itself. This must run before the values are read,
        // because it guarantees that tokens[1] and, for the screen, tokens[2] exist.
        auto headerLine = [&](bool& seen, size_t fields) {
            if (headerOver) fail(Quoted(kind) + " belongs before the first frame");
            if (seen) fail(Quoted(kind) + " is given twice");
            if (tokens.size() != fields + 1)
                fail(Quoted(kind) + " needs " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                     ", found " + std::to_string(tokens.size() - 1));
            seen = true;
        };

        if (kind == "seed") {
            headerLine(sawSeed, 1);
            const auto seed = WholeNumber<uint32_t>(tokens[1]);
            if (!seed) fail("the seed must be a whole number from 0 to 4294967295, found " + Quoted(tokens[1]));
            recording.header.seed = *seed;
        } else if (kind == "screen") {
            headerLine(sawScreen, 2);
            for (int i = 0; i < 2; ++i) {
                const auto side = WholeNumber<int>(tokens[1 + i]);
                if (!side || *side < 1 || *side > MAX_SCREEN_SIDE)
                    fail(std::string("the screen ") + (i == 0 ? "width" : "height") + " must be 1 to " +
                         std::to_string(MAX_SCREEN_SIDE) + " pixels, found " + Quoted(tokens[1 + i]));
                recording.header.screen[i] = *side;
            }
        } else if (kind == "level") {
            // Only a local copy: a repeated level is noticed through the optional in the header,
            // which is set below.
            bool sawLevel = recording.header.level.has_value();
            headerLine(sawLevel, 1);
            const auto level = WholeNumber<int32_t>(tokens[1]);
            if (!level || *level < 1 || *level > MAX_LEVEL)
                fail("the level must be a whole number from 1 to " + std::to_string(MAX_LEVEL) + ", found " +
                     Quoted(tokens[1]));
            recording.header.level = *level;
        } else if (kind == "frame") {
            if (tokens.size() != 4 || tokens[2] != "dt") fail("a frame line reads 'frame N dt SECONDS'");
            const auto frame = WholeNumber<uint64_t>(tokens[1]);
            if (!frame) fail("the frame number must be a whole number, found " + Quoted(tokens[1]));
            const uint64_t expected = recording.deltas.size() + 1;
            // Tested before the backwards check, which would also catch 0 but with a less useful
            // message.
            if (*frame == 0) fail("frames count from 1, found frame 0");
            if (*frame < expected)
                fail("frame numbers go backwards: frame " + std::to_string(*frame) + " after frame " +
                     std::to_string(expected - 1));
            if (*frame > expected)
                fail("frame " + std::to_string(*frame) + " follows " +
                     (expected == 1 ? std::string("the header") : "frame " + std::to_string(expected - 1)) +
                     ": frame " + std::to_string(expected) + " is missing");
            const auto delta = Float(tokens[3]);
            if (!delta || *delta < 0.0f || *delta > MAX_DELTA)
                fail("the time step must be a number of seconds from 0 to " + Shortest(MAX_DELTA) + ", found " +
                     Quoted(tokens[3]));
            // Checking once is enough, as no header line is accepted after this one.
            if (expected == 1) requireHeader();
            recording.deltas.push_back(*delta);
        } else if (const auto input = KindFromName(kind)) {
            const bool pointer = IsPointer(*input);
            const bool moment = IsMoment(*input);
            if (moment && tokens.size() < 2) fail(Quoted(kind) + " needs a frame number");
            if (moment && tokens.size() > 2) fail("unexpected " + Quoted(tokens[2]) + " after the frame number");
            // A moment takes exactly two tokens and a pointer event four. A key event needs at
            // least three and has no upper limit, since the words of its name are split into
            // separate tokens.
            if (tokens.size() < 2 || (pointer && tokens.size() < 4) || (!pointer && !moment && tokens.size() < 3))
                fail(Quoted(kind) +
                     (pointer ? " needs a frame number and a screen point x y" : " needs a frame number and a key"));
            if (pointer && tokens.size() > 4) fail("unexpected " + Quoted(tokens[4]) + " after the screen point");
            const auto frame = WholeNumber<uint64_t>(tokens[1]);
            if (!frame) fail("the frame number must be a whole number, found " + Quoted(tokens[1]));
            // Input must name the frame of the latest frame line: after frame 3, input for frame 2
            // or 4 is refused. The events therefore end up sorted by frame.
            const uint64_t current = recording.deltas.size();
            if (current == 0) fail(Quoted(kind) + " comes before the first frame line");
            if (*frame < current)
                fail("frame numbers go backwards: " + std::string(kind) + " for frame " + std::to_string(*frame) +
                     " after frame " + std::to_string(current));
            if (*frame > current)
                fail(std::string(kind) + " for frame " + std::to_string(*frame) + " must follow the line 'frame " +
                     std::to_string(*frame) + " ...'");
            InputSystem::InputEvent event{*input};
            if (pointer) {
                for (int i = 0; i < 2; ++i) {
                    const auto coordinate = Float(tokens[2 + i]);
                    if (!coordinate)
                        fail("the point's " + std::string(i == 0 ? "x" : "y") + " must be a number of pixels, found " +
                             Quoted(tokens[2 + i]));
                    event.point[i] = *coordinate;
                }
            } else if (!moment) {
                // The rest of the line: some key names have spaces ("Left Shift").
                const std::string_view name = line.substr(static_cast<size_t>(tokens[2].data() - line.data()));
                // The third token exists, so a non-blank character is always found: "key-down 7
                // Left Shift " gives "Left Shift".
                const std::string_view trimmed = name.substr(0, name.find_last_not_of(" \t") + 1);
                const auto key = KeyFromText(trimmed);
                if (!key) fail("unknown key " + Quoted(trimmed));
                event.key = *key;
            }
            recording.inputs.push_back({*frame, event});
        } else {
            fail("unknown line kind " + Quoted(kind) +
                 " (a line is one of seed, screen, level, frame, press, move, release, key-down, key-up, leave, "
                 "return, press-2, release-2, wheel)");
        }
    }
    ++lineNumber;  // problems found at the end are reported just past the last line (or at the torn one)
    if (tornMatters) {
        std::string note = source + ":" + std::to_string(lineNumber) +
                           ": the last line has no line end, so it was cut off while being written: it is left out";
        // Only the frame line begins with 'f': whatever else was torn (a prefix of an input line)
        // came after the last frame line, so it is that frame's input.
        const bool frameLine = tornTokens[0].front() == 'f';
        const bool comment = tornTokens[0].front() == '#';
        if (!frameLine && !comment && !recording.deltas.empty()) {
            // With three frames read and "press 3 27" torn, the events of frame 3 and its time
            // step go, and two frames remain. A torn "frame 4 dt 0.0" removes nothing more, so
            // three remain.
            const uint64_t last = recording.deltas.size();
            std::erase_if(recording.inputs, [last](const TimedInput& input) { return input.frame == last; });
            recording.deltas.pop_back();
            note += ", and with it frame " + std::to_string(last) + ", whose input it held";
        }
        Log::Warning(note + "; the replay ends after frame " + std::to_string(recording.deltas.size()));
    }
    if (!sawMagic) fail("empty: a recording starts with '" + std::string(MAGIC) + " " + std::to_string(VERSION) + "'");
    // Needed again for a recording without frames, where the check at frame 1 never ran.
    requireHeader();
    return recording;
}

// Parse needs the magic line first; the others may come in any order before frame 1. Without a
// level no line is written, and it reads back as unset. Values are not checked here, so a screen
// side of 0 gives a line that Parse refuses.
std::string InputRecording::HeaderLines(const Header& header) {
    std::string text = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
    text += "seed " + std::to_string(header.seed) + "\n";
    text += "screen " + std::to_string(header.screen.x) + " " + std::to_string(header.screen.y) + "\n";
    if (header.level) text += "level " + std::to_string(*header.level) + "\n";
    return text;
}

// The step is written as given, while Parse takes only 0 to MAX_DELTA, so the caller has to keep
// within that range, as the recorder does by capping it.
std::string InputRecording::FrameLine(uint64_t frame, float delta) {
    return "frame " + std::to_string(frame) + " dt " + Shortest(delta) + "\n";
}

std::string InputRecording::InputLine(uint64_t frame, const InputSystem::InputEvent& event) {
    std::string line = std::string(KindName(event.kind)) + " " + std::to_string(frame);
    // Moments end here, and whatever is not a pointer event below is written as a key. Parse sorts
    // kinds the same way, so a new kind without a key must be added to IsPointer or IsMoment.
    if (IsMoment(event.kind)) return line + "\n";
    line += " ";
    if (IsPointer(event.kind))
        line += Shortest(event.point.x) + " " + Shortest(event.point.y);
    else
        line += KeyText(event.key);
    return line + "\n";
}

}  // namespace engine
