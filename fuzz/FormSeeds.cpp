// Makes the form fuzzer's seeds that are the window's definition with a
// small change, each from the definition as it is today and the change the
// table gives it, so that a seed holds its own twist and nothing that the
// definition has since left behind.
//
//   form_seeds TABLE DEFINITION FOLDER
//
// The table (fuzz/form-seeds.txt) names each seed on a line "seed NAME",
// followed by its edits, one an indented line:
//
//   OBJECT: OLD -> NEW      the line OLD of the object (its header, one of its
//                           own properties or its end) becomes NEW, indented
//                           as OLD was
//   OBJECT: + NEW           NEW is added after the object's own properties,
//   OBJECT: OLD + NEW       or after its line OLD
//   move OBJECT into PARENT the object, with everything inside it, becomes
//                           the last control of PARENT
//   copy OBJECT as NAME     a copy of the object, named NAME, follows it
//   prepend TEXT            a line at the start, or at the end with append;
//   append TEXT             \t in TEXT is a tab
//   drop-last-line          the definition's last line is left out
//   crlf                    lines end in CR LF
//   no-final-newline        the last line has no line break
//
// An edit that finds no such object or line stops the tool, naming the
// table's line: the definition has changed under the seed, which must then
// be brought up to it.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

std::size_t indentOf(const std::string &line)
{
    return line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' ');
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool startsWith(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

TLines readLines(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    TLines lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where an object lies in the definition: its header and its own end.
struct TBlock
{
    std::size_t Header = 0;
    std::size_t End = 0;
};

// The end that closes the object or property block opened at line from:
// the first later "end" at the same indentation.
std::size_t endOf(const TLines &lines, std::size_t from)
{
    const std::size_t indent = indentOf(lines[from]);
    for (std::size_t i = from + 1; i < lines.size(); ++i)
        if (indentOf(lines[i]) == indent && startsWith(trimmed(lines[i]), "end"))
            return i;
    throw std::runtime_error("object at line " + std::to_string(from + 1) + " has no end");
}

TBlock findObject(const TLines &lines, const std::string &name)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        if (startsWith(line, "object " + name + ":") || startsWith(line, "object " + name + " "))
            return {i, endOf(lines, i)};
    }
    throw std::runtime_error("the definition has no object " + name);
}

// The object's own lines, without those of the objects inside it.
std::vector<std::size_t> ownLines(const TLines &lines, const TBlock &block)
{
    std::vector<std::size_t> own{block.Header};
    for (std::size_t i = block.Header + 1; i < block.End; ++i) {
        if (startsWith(trimmed(lines[i]), "object "))
            i = endOf(lines, i);
        else
            own.push_back(i);
    }
    own.push_back(block.End);
    return own;
}

// Where a property added to the object goes: after its own properties,
// before the first object inside it.
std::size_t afterProperties(const TLines &lines, const TBlock &block)
{
    for (std::size_t i = block.Header + 1; i < block.End; ++i)
        if (startsWith(trimmed(lines[i]), "object "))
            return i;
    return block.End;
}

TLines reindented(TLines block, std::size_t from, std::size_t to)
{
    for (std::string &line : block)
        line = std::string(to, ' ') + line.substr(std::min(from, indentOf(line)));
    return block;
}

std::string unescaped(std::string text)
{
    for (std::size_t at = text.find("\\t"); at != std::string::npos; at = text.find("\\t", at + 1))
        text.replace(at, 2, "\t");
    return text;
}

struct TSeed
{
    std::string Name;
    TLines Text;
    std::size_t Prepended = 0; // the lines put before the definition so far
    bool Crlf = false;
    bool FinalNewline = true;
};

void apply(TSeed &seed, const std::string &edit)
{
    TLines &lines = seed.Text;
    const std::string word = edit.substr(0, edit.find(' '));
    const std::string rest = edit.size() > word.size() ? edit.substr(word.size() + 1) : std::string();
    if (word == "prepend") {
        lines.insert(lines.begin() + std::ptrdiff_t(seed.Prepended++), unescaped(rest));
    } else if (word == "append") {
        lines.push_back(unescaped(rest));
    } else if (word == "drop-last-line") {
        lines.pop_back();
    } else if (word == "crlf") {
        seed.Crlf = true;
    } else if (word == "no-final-newline") {
        seed.FinalNewline = false;
    } else if (word == "move" || word == "copy") {
        const std::string link = word == "move" ? " into " : " as ";
        const std::size_t at = rest.find(link);
        if (at == std::string::npos)
            throw std::runtime_error(word + " needs '" + trimmed(link) + "'");
        const std::string name = rest.substr(0, at);
        const std::string other = rest.substr(at + link.size());
        const TBlock block = findObject(lines, name);
        TLines copied(lines.begin() + std::ptrdiff_t(block.Header), lines.begin() + std::ptrdiff_t(block.End + 1));
        if (word == "copy") {
            const std::size_t header = copied[0].find("object " + name);
            copied[0].replace(header + 7, name.size(), other);
            lines.insert(lines.begin() + std::ptrdiff_t(block.End + 1), copied.begin(), copied.end());
            return;
        }
        lines.erase(lines.begin() + std::ptrdiff_t(block.Header), lines.begin() + std::ptrdiff_t(block.End + 1));
        const TBlock parent = findObject(lines, other);
        const TLines moved = reindented(copied, indentOf(copied[0]), indentOf(lines[parent.Header]) + 2);
        lines.insert(lines.begin() + std::ptrdiff_t(parent.End), moved.begin(), moved.end());
    } else {
        const std::size_t colon = edit.find(": ");
        if (colon == std::string::npos)
            throw std::runtime_error("unknown edit");
        const TBlock block = findObject(lines, edit.substr(0, colon));
        const std::string change = edit.substr(colon + 2);
        if (startsWith(change, "+ ")) {
            const std::size_t at = afterProperties(lines, block);
            lines.insert(lines.begin() + std::ptrdiff_t(at),
                         std::string(indentOf(lines[block.Header]) + 2, ' ') + change.substr(2));
            return;
        }
        const std::size_t arrow = change.find(" -> ");
        const std::size_t plus = change.find(" + ");
        if (arrow == std::string::npos && plus == std::string::npos)
            throw std::runtime_error("an edit of a line needs ' -> ' or ' + '");
        const bool adds = arrow == std::string::npos;
        const std::string old = change.substr(0, adds ? plus : arrow);
        const std::string text = change.substr(adds ? plus + 3 : arrow + 4);
        for (std::size_t i : ownLines(lines, block)) {
            if (trimmed(lines[i]) != old)
                continue;
            const std::string indent = lines[i].substr(0, indentOf(lines[i]));
            if (adds)
                lines.insert(lines.begin() + std::ptrdiff_t(i + 1), indent + text);
            else
                lines[i] = indent + text;
            return;
        }
        throw std::runtime_error("the object has no line '" + old + "'");
    }
}

void write(const TSeed &seed, const std::string &folder)
{
    const std::string path = folder + "/" + seed.Name + ".dfm";
    std::string text;
    const char *const newline = seed.Crlf ? "\r\n" : "\n";
    for (std::size_t i = 0; i < seed.Text.size(); ++i)
        text += seed.Text[i] + (i + 1 < seed.Text.size() || seed.FinalNewline ? newline : "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!(out << text))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: form_seeds TABLE DEFINITION FOLDER\n", stderr);
        return 2;
    }
    const TLines table = readLines(argv[1]);
    const TLines definition = readLines(argv[2]);
    TSeed seed;
    int row = 0;
    try {
        for (const std::string &line : table) {
            ++row;
            if (trimmed(line).empty() || line[0] == '#')
                continue;
            if (startsWith(line, "seed ")) {
                if (!seed.Name.empty())
                    write(seed, argv[3]);
                seed = TSeed{trimmed(line.substr(5)), definition};
            } else if (seed.Name.empty()) {
                throw std::runtime_error("an edit before the first seed");
            } else {
                // Only the indentation goes: a line appended may end in blanks.
                apply(seed, line.substr(line.find_first_not_of(" \t")));
            }
        }
        if (!seed.Name.empty())
            write(seed, argv[3]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], row, e.what());
        return 1;
    }
    return 0;
}
