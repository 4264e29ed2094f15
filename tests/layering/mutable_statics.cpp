/*
 * Finds variables with static storage that are not constant: globals, static members, function
 * statics and extern declarations in headers. It works on text, not on a syntax tree: CodeOnly
 * blanks what is not code, then FoundIn walks the characters once, gathering statements and
 * keeping a stack of brace scopes. Opened decides what a brace starts, and at a semicolon KindOf
 * judges the statement by the scope it stands in. The helpers see words and punctuation only, so
 * macros and type names are not resolved. Nothing is remembered between calls.
 */
#include "tests/layering/mutable_statics.h"

#include "testkit/source_tree.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// The first path part must equal an entry, so AllFound passes over a file in a folder not listed
// here. FoundIn itself applies no such filter.
constexpr std::array<std::string_view, 18> ProductFolders{
    "platform", "core", "gfx",  "settings",  "resources", "display", "net",     "world", "ui",
    "audio",    "view", "chat", "messenger", "windows",   "house",   "mahjong", "login", "shell",
};

bool IsProductSource(const std::string& relative) {
    const std::string_view first = std::string_view(relative).substr(0, relative.find('/'));
    if (std::find(ProductFolders.begin(), ProductFolders.end(), first) == ProductFolders.end())
        return false;
    return relative.ends_with(".cpp") || relative.ends_with(".h");
}

// The text with comments, string and character literals and preprocessor lines blanked out, line
// breaks kept, so that every character left is code and its line is still countable.
std::string CodeOnly(const std::string& text) {
    // Decisions read the untouched text while blanks go into the copy; both keep the same length,
    // so an index means the same place in each.
    std::string code = text;
    enum class In { Code, LineComment, BlockComment, String, Character, RawString, Directive } in = In::Code;
    std::string rawEnd;
    bool lineStart = true;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        auto blank = [&](size_t at) {
            if (code[at] != '\n')
                code[at] = ' ';
        };
        switch (in) {
        case In::Code:
            if (c == '#' && lineStart) {
                in = In::Directive;
                blank(i);
            } else if (c == '/' && next == '/') {
                in = In::LineComment;
                blank(i);
            } else if (c == '/' && next == '*') {
                in = In::BlockComment;
                blank(i);
                blank(++i);
            } else if (c == 'R' && next == '"' &&
                       (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
                // For R"x(body)x" the delimiter is x and rawEnd becomes )x", the one sequence that
                // ends the literal; quotes and backslashes in the body mean nothing.
                const size_t open = text.find('(', i);
                rawEnd = ")" + text.substr(i + 2, open - i - 2) + "\"";
                in = In::RawString;
                for (size_t at = i; at <= open; ++at)
                    blank(at);
                i = open;
            } else if (c == '"') {
                in = In::String;
                blank(i);
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
                in = In::Character;
                // Reached only when no hexadecimal digit stands before the quote: in 1'000 the
                // mark separates digits, and opening a literal there would blank the code after
                // it.
                blank(i);
            }
            break;
        case In::LineComment:
        case In::Directive:
            // A directive runs on past a line break that follows a backslash, so the later lines
            // of a macro are blanked with the first.
            if (c == '\n' && !(in == In::Directive && i > 0 && text[i - 1] == '\\'))
                in = In::Code;
            blank(i);
            break;
        case In::BlockComment:
            blank(i);
            if (c == '*' && next == '/') {
                blank(++i);
                in = In::Code;
            }
            break;
        case In::String:
        case In::Character:
            blank(i);
            if (c == '\\') {
                // Steps over the escaped character, so an escaped quote does not close the literal
                // early.
                blank(++i);
            } else if ((in == In::String && c == '"') || (in == In::Character && c == '\'')) {
                in = In::Code;
            }
            break;
        case In::RawString:
            if (text.compare(i, rawEnd.size(), rawEnd) == 0) {
                for (size_t at = i; at < i + rawEnd.size(); ++at)
                    blank(at);
                i += rawEnd.size() - 1;
                in = In::Code;
            } else {
                blank(i);
            }
            break;
        }
        if (c == '\n')
            lineStart = true;
        else if (c != ' ' && c != '\t')
            lineStart = false;
    }
    return code;
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Punctuation parts words and is dropped: "std::string name" gives std, string, name. Digits and
// underscores belong to words, so const_cast is one word and does not count as const.
std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (IsWordCharacter(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool HasWord(std::string_view text, std::string_view wanted) {
    for (const std::string& word : WordsOf(text)) {
        if (word == wanted)
            return true;
    }
    return false;
}

bool StartsWithWord(std::string_view text, std::string_view wanted) {
    const std::vector<std::string> words = WordsOf(text);
    return !words.empty() && words.front() == wanted;
}

// The text with every `<...>` and `[[...]]` taken out, so that the parentheses of a function type
// among template arguments do not read as a function declaration, nor an attribute as an array. A `<`
// followed by no `>` is left alone.
std::string WithoutTemplateArguments(std::string_view text) {
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.substr(i, 2) == "[[") {
            const size_t end = text.find("]]", i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '<' && (depth > 0 || text.find('>', i) != std::string_view::npos)) {
            // Depth counts nested lists: std::map<int, std::vector<int>> m comes out as "std::map
            // m".
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// A statement read as a declaration: its type and name up to the initialiser, without template
// arguments, and whether parentheses follow the name as they follow a function's.
struct Declaration {
    std::string declarator;
    std::string name;
    bool functionLike = false;
};

std::string LastWord(std::string_view text) {
    const std::vector<std::string> words = WordsOf(text);
    return words.empty() ? std::string() : words.back();
}

// For std::array<int, 3> table[2] = x the text is cut at the = sign, the declarator is "std::array
// table[2] " and the name is table, the last word before the bound. Parentheses are looked for
// only ahead of the initialiser, so the call in int a = F() does not make a function of a.
Declaration DeclarationOf(std::string_view statement) {
    const std::string plain = WithoutTemplateArguments(statement);
    const size_t end = plain.find_first_of("={");
    const std::string head = plain.substr(0, end);
    const size_t paren = head.find('(');
    // A pointer or reference to a function, `void (*hook)(int)`, not a function taking one.
    if (paren != std::string::npos && paren + 1 < head.size() &&
        (head[paren + 1] == '*' || head[paren + 1] == '&')) {
        const std::string declarator = head.substr(0, head.find(')', paren));
        return {declarator, LastWord(declarator), false};
    }
    std::string declarator = head.substr(0, paren);
    std::string_view beforeBound = declarator;
    beforeBound = beforeBound.substr(0, beforeBound.find('['));
    return {declarator, LastWord(beforeBound), paren != std::string::npos};
}

// Whether the variable itself cannot change: constexpr, a const reference, or const with every
// pointer of its type const itself.
bool IsConstant(std::string_view declarator) {
    if (HasWord(declarator, "constexpr"))
        return true;
    if (!HasWord(declarator, "const"))
        return false;
    // The last star decides, as what follows it belongs to the variable: const char* p can be
    // pointed elsewhere, const char* const p cannot.
    const size_t star = declarator.rfind('*');
    if (star == std::string_view::npos)
        return true;
    return StartsWithWord(declarator.substr(star + 1), "const");
}

constexpr std::array<std::string_view, 15> NoVariableFirstWords{
    "using", "typedef", "template", "friend",  "static_assert", "namespace", "class",     "struct",
    "enum",  "union",   "return",   "concept", "requires",      "delete",    "co_return",
};

// A declaration needs a type and a name, so a single word is no variable. An operator is a
// function, and extern template names an explicit instantiation.
bool StartsLikeAVariable(std::string_view statement) {
    const std::vector<std::string> words = WordsOf(statement);
    if (words.size() < 2 || HasWord(statement, "operator") ||
        (words[0] == "extern" && words[1] == "template"))
        return false;
    return std::find(NoVariableFirstWords.begin(), NoVariableFirstWords.end(), words.front()) ==
           NoVariableFirstWords.end();
}

enum class Scope { Namespace, Class, Function, Initialiser };

constexpr std::array<std::string_view, 10> ControlWords{"if",   "for", "while", "switch", "do",
                                                        "else", "try", "catch", "return", "case"};

bool StartsWithStatic(const std::vector<std::string>& words) {
    return !words.empty() && (words.front() == "static" || words.front() == "thread_local");
}

// What a `{` opens, from the statement it ends and the scope it stands in.
Scope Opened(std::string_view statement, Scope around) {
    const std::vector<std::string> words = WordsOf(statement);
    if (around == Scope::Function || around == Scope::Initialiser) {
        // Within a function just a static needs its statement back after the closing brace: static
        // int t[] = {1, 2}; must be whole at its semicolon, while other blocks can be forgotten.
        const bool staticDeclaration =
            StartsWithStatic(words) &&
            (statement.find('=') != std::string_view::npos || statement.find('(') == std::string_view::npos);
        return staticDeclaration ? Scope::Initialiser : Scope::Function;
    }
    // The body after a constructor's last member initialiser, or a block of its own.
    if (words.empty())
        return Scope::Function;
    // CodeOnly has blanked the "C" of a linkage block, so extern stands alone here. What the block
    // holds is still at namespace scope.
    if (HasWord(statement, "namespace") || (words.size() == 1 && words.front() == "extern"))
        return Scope::Namespace;
    // Has to precede the class test, since enum class contains the word class too.
    if (HasWord(statement, "enum"))
        return Scope::Initialiser;
    const std::string plain = WithoutTemplateArguments(statement);
    if ((HasWord(plain, "class") || HasWord(plain, "struct") || HasWord(plain, "union")) &&
        plain.find('(') == std::string::npos)
        return Scope::Class;
    if (std::find(ControlWords.begin(), ControlWords.end(), words.front()) != ControlWords.end())
        return Scope::Function;
    const size_t paren = plain.find('(');
    // The order of ( and = tells functions from variables: int F(int a = 1) has the parenthesis
    // first and opens a function, auto f = [](int a) has the sign first and opens an initialiser.
    // operator== has its signs first, hence the test for the word.
    const size_t equals = plain.find('=');
    if (paren != std::string::npos &&
        (equals == std::string::npos || paren < equals || HasWord(plain, "operator")))
        return Scope::Function;
    return Scope::Initialiser;
}

// Lets FoundIn drop the label, so that the member after it starts with its own first word and is
// reported on its own line.
bool IsAccessLabel(std::string_view statement) {
    const std::vector<std::string> words = WordsOf(statement);
    return words.size() == 1 &&
           (words.front() == "public" || words.front() == "private" || words.front() == "protected");
}

// The names a statement declares: `int a = 1, b{2}, c[3];` declares three.
std::vector<std::string> DeclaredNames(std::string_view statement) {
    std::vector<std::string> names;
    const std::string plain = WithoutTemplateArguments(statement);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= plain.size(); ++i) {
        // A comma added past the end closes the last declarator. Commas within brackets are at a
        // depth above 0 and do not split, as in T a(1, 2), b.
        const char c = i < plain.size() ? plain[i] : ',';
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            names.push_back(DeclarationOf(std::string_view(plain).substr(start, i - start)).name);
            start = i + 1;
        }
    }
    return names;
}

// The kind of mutable static a statement of the given scope declares, if it declares one.
std::optional<MutableStatics::Kind> KindOf(std::string_view statement, Scope scope, bool inHeader) {
    using Kind = MutableStatics::Kind;
    if (scope == Scope::Initialiser || !StartsLikeAVariable(statement))
        return std::nullopt;
    const std::vector<std::string> words = WordsOf(statement);
    const Declaration declaration = DeclarationOf(statement);
    // Judged on the declarator, so a const among the parameters or in the initialiser does not
    // count.
    if (IsConstant(declaration.declarator) || declaration.name.empty())
        return std::nullopt;
    // Matters for members only: without static a member belongs to its object, whereas a variable
    // at namespace scope has static storage without the word.
    const bool isStatic =
        HasWord(declaration.declarator, "static") || HasWord(declaration.declarator, "thread_local");
    switch (scope) {
    case Scope::Function:
        // A static of a function is a variable even when constructed with parentheses.
        return StartsWithStatic(words) ? std::optional(Kind::FunctionLocal) : std::nullopt;
    case Scope::Class:
        return isStatic && !declaration.functionLike ? std::optional(Kind::StaticMember) : std::nullopt;
    case Scope::Namespace:
        if (declaration.functionLike)
            return std::nullopt;
        // An extern in a .cpp is passed over; in a header it offers the variable to whoever
        // includes it.
        if (HasWord(declaration.declarator, "extern"))
            return inHeader ? std::optional(Kind::ExternInHeader) : std::nullopt;
        return Kind::NamespaceScope;
    case Scope::Initialiser:
        break;
    }
    return std::nullopt;
}

struct Frame {
    Scope scope;
    std::string statement; // the statement the brace stands in, resumed when an initialiser closes
    int statementLine;
};

} // namespace

MutableStatics::MutableStatics(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<MutableStatics::Found> MutableStatics::FoundIn(const std::string& file) const {
    std::ifstream in(root_ / file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string code = CodeOnly(buffer.str());
    const bool inHeader = file.ends_with(".h");

    std::vector<Found> found;
    // The bottom frame stands for the file itself and is never popped, so frames.back() is valid
    // for the whole walk, even at a stray closing brace.
    std::vector<Frame> frames{{Scope::Namespace, "", 1}};
    std::string statement;
    int statementLine = 0;
    int line = 1;
    for (char c : code) {
        if (c == '\n')
            ++line;
        if (c == ';') {
            if (auto kind = KindOf(statement, frames.back().scope, inHeader)) {
                for (const std::string& name : DeclaredNames(statement))
                    found.push_back({file, statementLine, name, *kind});
            }
            statement.clear();
        } else if (c == '{') {
            frames.push_back({Opened(statement, frames.back().scope), statement, statementLine});
            statement.clear();
        } else if (c == '}') {
            if (frames.size() == 1)
                continue;
            const Frame closed = frames.back();
            frames.pop_back();
            // An initialiser, or a lambda within one, belongs to the statement it stands in.
            if (closed.scope == Scope::Initialiser || frames.back().scope == Scope::Initialiser) {
                // int a{5}; is gathered as "int a", then "5" inside the brace, then "int a{}" once
                // it closes, so the semicolon finds the declaration with its name and line. For a
                // lambda in an initialiser the same step restores the outer expression, after the
                // body was read as a function.
                statement = closed.statement + "{}";
                statementLine = closed.statementLine;
            } else {
                statement.clear();
            }
        } else if (c == ':' && frames.back().scope == Scope::Class && IsAccessLabel(statement)) {
            statement.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            // The line of the first character, so a declaration spread over several lines is
            // reported where it starts.
            if (statement.empty())
                statementLine = line;
            statement += c;
        } else if (!statement.empty() && statement.back() != ' ') {
            // Line breaks count as blanks and a run of them shrinks to one space, which keeps
            // words on two lines apart.
            statement += ' ';
        }
    }
    return found;
}

std::vector<MutableStatics::Found> MutableStatics::AllFound() const {
    const std::vector<std::string> files = SourceTreeFiles(root_, IsProductSource);
    std::vector<Found> all;
    for (const std::string& file : files) {
        std::vector<Found> inFile = FoundIn(file);
        all.insert(all.end(), inFile.begin(), inFile.end());
    }
    return all;
}
