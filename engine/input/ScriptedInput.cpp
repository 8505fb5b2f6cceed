/*
 * Parses a text script into timed steps and plays them back as input events. Loading is all or
 * nothing: steps gather in a local list that replaces the current one only once the whole text has
 * parsed, and a parse error leaves no steps at all. Poll counts time from its first call after a
 * load, walks the steps in time order and moves each one's state from 0 (waiting) to 2 (done),
 * with 1 for a drag under way.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Splits on any whitespace, so the carriage return of a Windows line ending disappears here.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The whole token must be a number: "1.5" passes, "1.5s" fails.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool ScriptedInput::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Str("Scripted input: cannot open '", path, "'"));
        steps.clear();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

bool ScriptedInput::LoadText(std::string_view text, std::string_view sourceName) {
    std::vector<Step> parsed;
    size_t lineNumber = 0;
    size_t pos = 0;
    // Drops any script loaded earlier as well, and returns false so that a caller can report and
    // leave in one statement. The line number is captured by reference, so the message names the
    // line being parsed.
    auto fail = [&](const std::string& why) {
        Log::Error(Str("Scripted input ", sourceName, ":", lineNumber, ": ", why));
        steps.clear();
        startTime = -1.0;
        return false;
    };
    // A last line without a newline still counts; setting pos to one past the size is what ends
    // the loop.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNumber;
        // A '#' starts a comment anywhere in a line, even inside a key name.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> t = Tokens(line);
        if (t.empty()) continue;
        if (t.size() < 2) return fail("a step needs a time and a command");
        Step s;
        if (!ParseNumber(t[0], s.time) || s.time < 0.0) return fail(Str("'", t[0], "' is not a time in seconds"));
        const std::string& cmd = t[1];
        std::vector<double> nums;
        // Accepts from count to count + optional tokens: a drag, with 5 and 1, takes five or six.
        // The subtraction cannot wrap, since a step has at least two tokens and from is 2.
        auto numbers = [&](size_t from, size_t count, size_t optional) -> bool {
            size_t have = t.size() - from;
            if (have < count || have > count + optional) return false;
            nums.clear();
            for (size_t i = from; i < t.size(); ++i) {
                double v = 0;
                if (!ParseNumber(t[i], v)) return false;
                nums.push_back(v);
            }
            return true;
        };
        // The index counts from the first argument, token 2. In "0.5 tap 10 20 3" index 2 is token
        // 4, giving id 3. The token is parsed again as an integer, so an id of 1.5 is refused; a
        // missing id means 0.
        auto pointerId = [&](size_t index, int& id) {
            id = 0;
            if (nums.size() > index) {
                if (!ParseInt(t[2 + index], id)) return false;
            }
            return true;
        };
        int id = 0;
        if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
            if (!numbers(2, 2, 1) || !pointerId(2, id)) return fail(Str("'", cmd, "' takes X Y [ID]"));
            Vector2 p{static_cast<float>(nums[0]), static_cast<float>(nums[1])};
            if (cmd == "down")
                s.event = InputEvent::Down(p, id);
            else if (cmd == "move")
                s.event = InputEvent::Move(p, id);
            else if (cmd == "up")
                s.event = InputEvent::Up(p, id);
            else {
                // A tap, drag or key step stores only its opening event; Poll builds the rest from
                // it.
                s.kind = StepKind::Tap;
                s.event = InputEvent::Down(p, id);
            }
        } else if (cmd == "cancel") {
            if (!numbers(2, 0, 1) || !pointerId(0, id)) return fail("'cancel' takes [ID]");
            s.event = InputEvent::Cancel(id);
        } else if (cmd == "drag") {
            if (!numbers(2, 5, 1) || !pointerId(5, id)) return fail("'drag' takes X1 Y1 X2 Y2 SECONDS [ID]");
            if (nums[4] < 0.0) return fail("a drag cannot last a negative time");
            s.kind = StepKind::Drag;
            s.event = InputEvent::Down({static_cast<float>(nums[0]), static_cast<float>(nums[1])}, id);
            s.to = {static_cast<float>(nums[2]), static_cast<float>(nums[3])};
            s.length = nums[4];
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
            if (t.size() != 3) return fail(Str("'", cmd, "' takes a key name"));
            if (cmd == "key") {
                s.kind = StepKind::Key;
                s.event = InputEvent::KeyDown(t[2]);
            } else {
                s.event = cmd == "keydown" ? InputEvent::KeyDown(t[2]) : InputEvent::KeyUp(t[2]);
            }
        } else if (cmd == "screen") {
            if (!numbers(2, 2, 0) || nums[0] <= 0 || nums[1] <= 0)
                return fail("'screen' takes a width and a height above 0");
            s.event = InputEvent::Resize({static_cast<float>(nums[0]), static_cast<float>(nums[1])});
        } else {
            return fail(Str("unknown command '", cmd, "'"));
        }
        parsed.push_back(std::move(s));
    }
    // Lines may come in any order, but Poll stops at the first step not yet due and so needs them
    // sorted. The stable sort keeps steps of equal time in script order, such as a down and an up.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    steps = std::move(parsed);
    startTime = -1.0;
    return true;
}

void ScriptedInput::Poll(double now, std::vector<InputEvent>& out) {
    // Script times are relative to this first poll, so a step at time 0 fires at once, whatever
    // the world's clock says.
    if (startTime < 0.0) startTime = now;
    double t = now - startTime;
    for (Step& s : steps) {
        // Done steps are skipped one by one, because a long drag can still be running while later
        // steps have finished.
        if (s.state == 2) continue;
        if (s.time > t) break;
        switch (s.kind) {
            case StepKind::Event:
                out.push_back(s.event);
                s.state = 2;
                break;
            case StepKind::Tap:
                // The Input system holds the release back to the next frame.
                out.push_back(s.event);
                out.push_back(InputEvent::Up(s.event.position, s.event.pointerId));
                s.state = 2;
                break;
            case StepKind::Key:
                out.push_back(s.event);
                out.push_back(InputEvent::KeyUp(s.event.key));
                s.state = 2;
                break;
            case StepKind::Drag: {
                Vector2 from = s.event.position;
                // The press goes out once, at the start point, however many polls the drag spans.
                if (s.state == 0) {
                    out.push_back(s.event);
                    s.state = 1;
                }
                // A zero length counts as complete, which avoids dividing by zero. A drag at 1.0
                // lasting 0.5 gives 0.5 at time 1.25, the midpoint.
                double u = s.length <= 0.0 ? 1.0 : (t - s.time) / s.length;
                if (u >= 1.0) {
                    // Moves to the exact end before releasing, so a poll that comes late still
                    // finishes the drag in the right place.
                    out.push_back(InputEvent::Move(s.to, s.event.pointerId));
                    out.push_back(InputEvent::Up(s.to, s.event.pointerId));
                    s.state = 2;
                } else if (u > 0.0) {
                    out.push_back(
                        InputEvent::Move(Vector2::Lerp(from, s.to, static_cast<float>(u)), s.event.pointerId));
                }
                break;
            }
        }
    }
}

// True for an empty script too, including after a failed load.
bool ScriptedInput::finished() const {
    return std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s.state == 2; });
}

double ScriptedInput::duration() const {
    double end = 0.0;
    // The last step need not end last: a drag at 1 lasting 5 seconds ends at 6, after a key at 3.
    for (const Step& s : steps) end = std::max(end, s.time + s.length);
    return end;
}

}  // namespace engine
