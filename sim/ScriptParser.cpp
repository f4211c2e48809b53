/*
 * Turns script text into steps line by line. Each line is trimmed and split into tokens, and its
 * first token is looked up in one table of step kinds whose readers check the arguments and build
 * a StepAction or say why not. The same table feeds the usage text, so a step added there is both
 * parsed and listed. Parsing stops at the first bad line, reported with its number and trimmed
 * text.
 */
#include "sim/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace sim {

namespace {

// quoted tells a quoted token from a bare one with the same text: a quoted "wait" is no command
// and a quoted "5" no number.
struct Token {
    std::string text;
    bool quoted { false };
};

// A line's tokens, or why they cannot be read.
using Tokens = std::variant<std::vector<Token>, std::string>;
// A step, or why the tokens make none.
using Action = std::variant<StepAction, std::string>;

bool isSpace(char c)
{
    // Newline is not among these because parse splits on it; '\r' is, so lines ending in \r\n lose
    // the \r when trimmed.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

Tokens tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a token would begin; inside a bare word such as a#b it
        // stays part of the word.
        if (line[i] == '#')
            break;
        Token token;
        if (line[i] != '"') {
            while (i < line.size() && !isSpace(line[i]))
                token.text += line[i++];
            tokens.push_back(std::move(token));
            continue;
        }
        token.quoted = true;
        ++i;
        for (;; ++i) {
            if (i == line.size())
                return std::string("missing closing quote");
            if (line[i] == '"')
                break;
            // A backslash may only escape a quote or another backslash; the backslash is dropped
            // and the next character kept, so the written "a\"b" reads as a"b.
            if (line[i] == '\\') {
                if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                    return std::string("only \\\" and \\\\ may follow a backslash");
                ++i;
            }
            token.text += line[i];
        }
        // Steps past the closing quote. A word glued to the quote is refused rather than joined,
        // while a '#' comment may follow at once.
        ++i;
        if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
            return std::string("a space must follow a closing quote");
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::optional<double> number(const Token& token)
{
    if (token.quoted)
        return std::nullopt;
    double value = 0;
    const char* end = token.text.data() + token.text.size();
    // from_chars must consume the whole token, so 5s fails with last short of end; +2 fails since
    // from_chars reads no plus sign. Infinity and NaN are refused even when they parse.
    auto [last, error] = std::from_chars(token.text.data(), end, value);
    if (error != std::errc {} || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Seconds> duration(const Token& token)
{
    auto value = number(token);
    // Zero is a valid duration; negative values are not.
    if (!value || *value < 0)
        return std::nullopt;
    return Seconds(*value);
}

std::optional<std::string> quotedText(const Token& token)
{
    // Empty quotes are refused, since an empty text would be contained in any shown text.
    if (!token.quoted || token.text.empty())
        return std::nullopt;
    return token.text;
}

// The name becomes a file in the output folder, so it may not reach outside it.
bool isPlainFileName(const std::string& name)
{
    // A lone dot or two dots would name the folder itself or its parent.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

Action tap(const std::vector<Token>& arguments)
{
    // One or three arguments mean a text tap: the text alone, or the text, the bare word beside
    // and the anchor text. Two mean a point, both bare numbers, so tap 10 20 taps (10, 20).
    if (arguments.size() == 1 || arguments.size() == 3) {
        auto text = quotedText(arguments[0]);
        if (text && arguments.size() == 1)
            return TapText { *text };
        auto beside = arguments.size() == 3 ? quotedText(arguments[2]) : std::nullopt;
        // beside must be bare; a quoted "beside" fails like any other wrong word.
        if (text && !arguments[1].quoted && arguments[1].text == "beside" && beside)
            return TapText { *text, *beside };
    } else if (arguments.size() == 2) {
        auto x = number(arguments[0]);
        auto y = number(arguments[1]);
        if (x && y)
            return TapPoint { { *x, *y } };
    }
    return std::string("tap takes a text in quotes, optionally followed by beside and another, or two numbers X Y");
}

Action tapPicture(const std::vector<Token>& arguments)
{
    if (arguments.size() == 1) {
        if (auto name = quotedText(arguments[0]))
            return TapPicture { *name };
    }
    return std::string("tap-picture takes an image name in quotes");
}

Action wait(const std::vector<Token>& arguments)
{
    if (arguments.size() == 1) {
        if (auto seconds = duration(arguments[0]))
            return Wait { *seconds };
    }
    return std::string("wait takes a number of seconds");
}

Action waitFor(const std::vector<Token>& arguments)
{
    if (arguments.size() == 1 || arguments.size() == 2) {
        auto text = quotedText(arguments[0]);
        // With one argument the default timeout is used. A second argument that is no valid
        // duration leaves timeout empty, and the step is refused.
        auto timeout = arguments.size() == 2 ? duration(arguments[1]) : ScriptParser::defaultWaitForTimeout;
        if (text && timeout)
            return WaitFor { *text, *timeout };
    }
    return std::string("wait-for takes a text in quotes and an optional timeout in seconds");
}

// A reader of a step that takes one text in quotes.
template<typename Step>
std::function<Action(const std::vector<Token>&)> textStep(std::string command)
{
    // command is captured by value, so each reader's message names its own step.
    return [command](const std::vector<Token>& arguments) -> Action {
        if (arguments.size() == 1) {
            if (auto text = quotedText(arguments[0]))
                return Step { *text };
        }
        return command + " takes a text in quotes";
    };
}

Action screenshot(const std::vector<Token>& arguments)
{
    // The token may be bare or quoted; only its text is checked.
    if (arguments.size() == 1 && isPlainFileName(arguments[0].text))
        return Screenshot { arguments[0].text };
    return std::string("screenshot takes a file name without folders");
}

// One way of writing a step, for the usage text.
struct StepForm {
    std::string written;
    std::string meaning;
};

// A step of the language: its command word, how its arguments are read and how it is written.
struct StepKind {
    std::string command;
    std::function<Action(const std::vector<Token>&)> read;
    std::vector<StepForm> forms;
};

std::string secondsText(Seconds duration)
{
    std::ostringstream text;
    // Default stream formatting prints a whole number of seconds without a fraction, so the
    // default reads 10.
    text << duration.count();
    return text.str();
}

// Every step there is: the parser and the usage text both read this.
const std::vector<StepKind>& stepKinds()
{
    // Built on first use as a function-local static. Its order is the order usage() prints, and
    // the first entry whose command matches wins.
    static const std::vector<StepKind> kinds {
        { "tap", tap,
            {
                { "tap \"text\"", "taps the topmost visible view showing the text" },
                { "tap \"text\" beside \"text\"", "the same among the views on the second text's line" },
                { "tap X Y", "taps a point of the window, in points" },
            } },
        { "tap-picture", tapPicture,
            { { "tap-picture \"name\"", "taps the one visible view showing resources/images/name.svg" } } },
        { "wait", wait, { { "wait SECONDS", "runs the application for that long" } } },
        { "wait-for", waitFor,
            { { "wait-for \"text\" [SECONDS]",
                "fails unless the text shows within SECONDS (default " + secondsText(ScriptParser::defaultWaitForTimeout) + ")" } } },
        { "expect", textStep<Expect>("expect"), { { "expect \"text\"", "fails unless a visible view shows the text" } } },
        { "expect-not", textStep<ExpectNot>("expect-not"), { { "expect-not \"text\"", "fails when a visible view shows the text" } } },
        { "expect-opened", textStep<ExpectOpened>("expect-opened"),
            { { "expect-opened \"prefix\"", "fails unless an address opened so far starts with the prefix" } } },
        { "remember", textStep<Remember>("remember"),
            { { "remember \"text\"", "notes the whole text of the view showing the text" } } },
        { "expect-changed", textStep<ExpectChanged>("expect-changed"),
            { { "expect-changed \"text\"", "fails unless that view's whole text differs from the one noted" } } },
        { "screenshot", screenshot, { { "screenshot NAME", "saves the window as NAME.png in the output folder" } } },
    };
    return kinds;
}

Action action(const std::vector<Token>& tokens)
{
    // tokens is never empty here, since parse skips lines without tokens before calling.
    const Token& command = tokens.front();
    std::vector<Token> arguments(tokens.begin() + 1, tokens.end());
    // A quoted first word is never a command, even when its text names one.
    if (!command.quoted) {
        for (const auto& kind : stepKinds()) {
            if (kind.command == command.text)
                return kind.read(arguments);
        }
    }
    return "unknown step \"" + command.text + "\"";
}

}

std::variant<std::vector<ScriptStep>, StepFailure> ScriptParser::parse(std::string_view script)
{
    std::vector<ScriptStep> steps;
    // Numbers count from 1 and include blank and comment lines, so messages point at the right
    // line of the file.
    int lineNumber = 0;
    while (!script.empty()) {
        auto end = script.find('\n');
        auto line = trimmed(script.substr(0, end));
        // Drops the line and its newline, or the rest on a last line without one. A trailing
        // newline leaves the view empty and adds no extra line.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++lineNumber;

        auto tokens = tokenize(line);
        if (auto* error = std::get_if<std::string>(&tokens))
            return StepFailure { lineNumber, std::string(line), *error };
        const auto& words = std::get<std::vector<Token>>(tokens);
        if (words.empty())
            continue;
        auto step = action(words);
        if (auto* error = std::get_if<std::string>(&step))
            return StepFailure { lineNumber, std::string(line), *error };
        steps.push_back({ lineNumber, std::string(line), std::get<StepAction>(std::move(step)) });
    }
    return steps;
}

std::string ScriptParser::usage()
{
    // Pads every form to the longest plus two spaces so the meanings share a column. The longest,
    // wait-for "text" [SECONDS], has 25 characters, so wait SECONDS (12) gets 15 spaces.
    std::size_t width = 0;
    for (const auto& kind : stepKinds()) {
        for (const auto& form : kind.forms)
            width = std::max(width, form.written.size());
    }
    std::string text;
    for (const auto& kind : stepKinds()) {
        for (const auto& form : kind.forms)
            text += form.written + std::string(width + 2 - form.written.size(), ' ') + form.meaning + "\n";
    }
    return text;
}

}
