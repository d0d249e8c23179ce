// fatigue/exports/tests/vtf_reader.hpp
//
// An independent reader of VTF result files for the tests, written from the file
// format alone (not from the writers): it reads a file into its blocks and checks
// its grammar: the three identification lines once, at the start; one *NODES block;
// element blocks numbered 1, 2, ... in order; every *RESULTS block naming an element
// block that exists, with one value line per element or per element node as the
// element type's node count says; every *GLVIEWSCALAR block carrying the id of the
// *RESULTS block it follows; exactly one geometry block, last, listing 1 to N; no
// trailing blanks; the number layouts matched by pattern. Every VTF test runs it.
#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vtf_test {

struct Element {
    std::int32_t number = 0;
    std::vector<std::int32_t> nodes;   // external node numbers as listed
};
struct ElementGroup {
    std::string keyword;               // "%QUADS", ...
    std::vector<Element> elements;
};
struct ElementBlock {
    std::int32_t id = 0;
    std::string name_line, description_line;
    // -1 stands for "no node block". A header without an id is also read as -1, so the two cases
    // look the same to the checks.
    std::int32_t node_block = -1;
    std::vector<ElementGroup> groups;
    std::size_t element_count() const {
        std::size_t n = 0;
        for (const auto& g : groups) n += g.elements.size();
        return n;
    }
};
struct ResultsBlock {
    std::int32_t id = 0;
    std::int32_t element_block = 0;
    bool per_node = false;
    // Entry k of lines is the text from which entry k of values was read, so a test can compare
    // the layout and the number of the same result.
    std::vector<std::string> lines;    // the value lines as written
    std::vector<double> values;
};
struct ScalarBlock {
    std::int32_t id = 0;
    std::string name, description;     // the texts between the quotes
};
struct VtfFile {
    std::vector<std::string> lines;
    // Problems are gathered here instead of ending the read, so one pass can report several and
    // the blocks read so far stay available to the test.
    std::vector<std::string> errors;
    std::int32_t node_block = -1;
    std::map<std::int32_t, std::array<double, 3>> nodes;
    std::vector<ElementBlock> element_blocks;
    std::vector<ResultsBlock> results;
    std::vector<ScalarBlock> scalars;
    std::vector<std::int32_t> geometry_ids;
    std::int32_t geometry_blocks = 0;
    bool ok() const { return errors.empty(); }
    std::string report() const {
        std::string r;
        for (const auto& e : errors) r += e + "\n";
        return r;
    }
};

// Nodes per element of each keyword.
inline std::int32_t keyword_nodes(const std::string& keyword) {
    // The keyword must match in full. Anything else gives 0, which the reader uses as its sign of
    // an unknown element type.
    static const std::map<std::string, std::int32_t> k = {
        {"%HEXAHEDRONS_20", 20}, {"%HEXAHEDRONS", 8},  {"%QUADS", 4},           {"%TRIANGLES", 3},
        {"%TRIANGLES_6", 6},     {"%QUADS_8", 8},      {"%PENTAHEDRONS_15", 15}, {"%TETRAHEDRONS_10", 10},
        {"%PENTAHEDRONS", 6},    {"%TETRAHEDRONS", 4}};
    const auto it = k.find(keyword);
    return it == k.end() ? 0 : it->second;
}

inline VtfFile read_vtf_lines(const std::vector<std::string>& lines) {
    VtfFile f;
    f.lines = lines;
    // Takes a 0-based index and reports it 1-based, with the text of the line in brackets. An
    // index past the end is allowed and leaves the brackets empty, which the checks for missing
    // lines depend on.
    auto error = [&](std::size_t i, const std::string& what) {
        f.errors.push_back("line " + std::to_string(i + 1) + ": " + what + " [" + (i < lines.size() ? lines[i] : "") + "]");
    };
    // The patterns accept any number of leading blanks and so do not fix a field's width. The code
    // that uses them checks the width separately, by the line's size or by cutting fixed columns.
    static const std::regex node_field(R"(^ *-?[0-9]\.[0-9]{8}E[+-][0-9]{2}$)");
    static const std::regex int8(R"(^ *-?[0-9]+$)");
    // Two exponent forms are accepted: E with a sign and two digits, as in 1.2345E+01, or a sign
    // and three digits without the E, as in 1.2345+100.
    static const std::regex real12(R"(^ *-?[0-9]\.[0-9]{4}(E[+-][0-9]{2}|[+-][0-9]{3})$)");
    static const std::regex int4(R"(^ *-?[0-9]+$)");
    static const std::regex block(R"(^\*([A-Z0-9_-]+)(?: ([0-9]+))?$)");
    static const std::regex scalar_id(R"(^ *[0-9]+$)");
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i].back() == ' ') error(i, "trailing blank");
    // The size test comes first because the later terms index the first three lines. The third
    // line needs at least 13 characters with a blank at index 11; the rest of its text is not
    // checked.
    if (lines.size() < 3 || lines[0] != "*VTF-1.00" || lines[1] != "*INTERNALSTRING 30001" ||
        lines[2].size() < 13 || lines[2][11] != ' ')
        error(0, "identification lines");
    for (std::size_t i = 3; i < lines.size(); ++i)
        if (lines[i] == "*VTF-1.00" || lines[i] == "*INTERNALSTRING 30001") error(i, "identification repeated");
    // The one cursor of the whole parse. Each branch below moves it past the lines it has
    // consumed, so the next pass starts at the first unread line.
    std::size_t i = 3;
    // Starts at 0, so the first results block has to carry id 1.
    std::int32_t last_results = 0;
    bool geometry_seen = false;
    auto quoted = [](const std::string& l, const std::string& head) -> std::string {
        if (l.rfind(head + "\"", 0) != 0 || l.size() < head.size() + 2 || l.back() != '"') return "\x01";
        return l.substr(head.size() + 1, l.size() - head.size() - 2);
    };
    while (i < lines.size()) {
        const std::string& l = lines[i];
        // Blank and # lines are skipped between blocks. Inside a block they end its run of data
        // lines, so data after such a line is reported as lying outside a block.
        if (l.empty() || l[0] == '#') {
            ++i;
            continue;
        }
        std::smatch m;
        if (!std::regex_match(l, m, block)) {
            error(i, "data line outside a block");
            ++i;
            continue;
        }
        // The error is recorded but the block is still parsed, so its own contents are checked as
        // well.
        if (geometry_seen) error(i, "block after the geometry block");
        const std::string kw = m[1];
        const std::int32_t id = m[2].matched ? std::stoi(m[2]) : -1;
        ++i;
        if (kw == "NODES") {
            if (f.node_block >= 0) error(i - 1, "second nodes block");
            f.node_block = id;
            if (i >= lines.size() || lines[i] != "%WITH_ID") error(i, "nodes without %WITH_ID");
            ++i;
            while (i < lines.size() && !lines[i].empty() && lines[i][0] != '*' && lines[i][0] != '#') {
                const std::string& n = lines[i];
                // A node line is exactly 59 characters: 8 for the number and three fields of 17,
                // each of which must begin with a blank.
                if (n.size() != 8 + 3 * 17 || !std::regex_match(n.substr(0, 8), int8)) {
                    error(i, "node line layout");
                } else {
                    std::array<double, 3> xyz{};
                    for (int c = 0; c < 3; ++c) {
                        const std::string field = n.substr(8 + 17 * static_cast<std::size_t>(c), 17);
                        if (field[0] != ' ' || !std::regex_match(field.substr(1), node_field)) error(i, "coordinate layout");
                        xyz[static_cast<std::size_t>(c)] = std::stod(field);
                    }
                    // A node number listed twice keeps the later coordinates.
                    f.nodes[std::stoi(n.substr(0, 8))] = xyz;
                }
                ++i;
            }
        } else if (kw == "ELEMENTS") {
            ElementBlock b;
            b.id = id;
            // Ids must follow the order of appearance, because a results block finds its element
            // block by position, id minus 1, and not by searching for the id.
            if (id != static_cast<std::int32_t>(f.element_blocks.size()) + 1) error(i - 1, "element block out of order");
            // Consumes one line whether or not it fits, so a single wrong header line does not
            // shift the ones after it. At the end of the file it yields an empty text and still
            // advances; the loops below test the cursor against the size.
            auto take = [&](const std::string& head) {
                const std::string t = i < lines.size() ? lines[i] : "";
                ++i;
                if (t.rfind(head, 0) != 0) error(i - 1, "expected " + head);
                return t;
            };
            b.name_line = take("%NAME  \"");
            b.description_line = take("%DESCRIPTION  \"");
            const std::string nodes = take("%NODES #");
            if (nodes.size() > 8) b.node_block = std::stoi(nodes.substr(8));
            if (b.node_block != f.node_block) error(i - 1, "element block names another node block");
            take("%WITH_ID");
            // The four header lines have been consumed, so the name line is at i - 4. For block 3
            // the text _3" must occur in it; a name ending in _13" does not pass.
            if (b.name_line.size() < 2 || b.name_line.back() != '"' ||
                b.name_line.find("_" + std::to_string(id) + "\"") == std::string::npos)
                error(i - 4, "element block name does not end with its id");
            while (i < lines.size() && !lines[i].empty() && lines[i][0] == '%') {
                ElementGroup g;
                g.keyword = lines[i];
                const std::int32_t nn = keyword_nodes(g.keyword);
                if (nn == 0) error(i, "unknown element keyword");
                ++i;
                // An element line is told from the next keyword by its first character, the blank
                // that opens its first 9-column item.
                while (i < lines.size() && !lines[i].empty() && lines[i][0] == ' ') {
                    const std::string& e = lines[i];
                    // One 9-column item for the element number and one for each node: a %QUADS
                    // line has 9 * (4 + 1) = 45 characters.
                    if (e.size() != static_cast<std::size_t>(9 * (nn + 1))) error(i, "element line length");
                    Element el;
                    // Steps over whole items only. An incomplete tail is left out, the length
                    // having been reported already.
                    for (std::size_t c = 0; c + 9 <= e.size(); c += 9) {
                        if (e[c] != ' ' || !std::regex_match(e.substr(c + 1, 8), int8)) error(i, "element item layout");
                        const std::int32_t v = std::stoi(e.substr(c + 1, 8));
                        if (c == 0) el.number = v;
                        else el.nodes.push_back(v);
                    }
                    // The lookup sees the nodes read so far, so the nodes block has to come before
                    // the elements that use it.
                    for (const std::int32_t n : el.nodes)
                        if (!f.nodes.count(n)) error(i, "node " + std::to_string(n) + " not in the nodes block");
                    g.elements.push_back(el);
                    ++i;
                }
                b.groups.push_back(g);
            }
            f.element_blocks.push_back(b);
        } else if (kw == "RESULTS") {
            ResultsBlock r;
            r.id = id;
            if (id != last_results + 1) error(i - 1, "results block out of order");
            // Taken over even when the id is out of order, so that one gap gives one error and a
            // following scalar block is compared with the id really written.
            last_results = id;
            if (i >= lines.size() || lines[i] != "%DIMENSION 1") error(i, "expected %DIMENSION 1");
            ++i;
            const std::string per = i < lines.size() ? lines[i] : "";
            ++i;
            if (per.rfind("%PER_ELEMENT_NODE #", 0) == 0) {
                r.per_node = true;
                r.element_block = std::stoi(per.substr(19));
            } else if (per.rfind("%PER_ELEMENT #", 0) == 0) {
                r.element_block = std::stoi(per.substr(14));
            } else {
                error(i - 1, "expected %PER_ELEMENT");
            }
            // A block whose %PER_ELEMENT line was not recognised still has element block 0 and
            // fails here too.
            if (r.element_block < 1 || r.element_block > static_cast<std::int32_t>(f.element_blocks.size()))
                error(i - 1, "results of an element block that does not exist");
            while (i < lines.size() && !lines[i].empty() && lines[i][0] != '*' && lines[i][0] != '#') {
                const std::string& v = lines[i];
                // The width chooses the form: 12 characters for a real, 4 for an integer.
                const bool real = v.size() == 12 && std::regex_match(v, real12);
                const bool integer = v.size() == 4 && std::regex_match(v, int4);
                if (!real && !integer) error(i, "value line layout");
                r.lines.push_back(v);
                std::string number = v;
                // The three-digit exponent form drops the letter E.
                const auto sign = number.find_last_of("+-");
                // std::stod needs the E to read the exponent. In "  1.2345+100" the last sign is
                // at index 8, and the text becomes "  1.2345E+100". The test for a position above
                // 2 keeps a leading minus from being taken for the exponent's sign.
                if (real && number.find('E') == std::string::npos && sign != std::string::npos && sign > 2)
                    number.insert(sign, "E");
                r.values.push_back(std::stod(number));
                ++i;
            }
            // The range is tested again because the error above does not stop the parse, and the
            // index below would otherwise leave the vector.
            if (r.element_block >= 1 && r.element_block <= static_cast<std::int32_t>(f.element_blocks.size())) {
                const ElementBlock& b = f.element_blocks[static_cast<std::size_t>(r.element_block - 1)];
                // A block of 3 %QUADS and 2 %TRIANGLES needs 3 * 4 + 2 * 3 = 18 values per element
                // node, or 5 per element.
                std::size_t expected = 0;
                for (const auto& g : b.groups)
                    expected += r.per_node ? g.elements.size() * static_cast<std::size_t>(keyword_nodes(g.keyword))
                                           : g.elements.size();
                if (r.values.size() != expected)
                    error(i - 1, "results block " + std::to_string(id) + " holds " + std::to_string(r.values.size()) +
                                     " values, not " + std::to_string(expected));
            }
            f.results.push_back(r);
        } else if (kw == "GLVIEWSCALAR") {
            ScalarBlock s;
            s.id = id;
            if (id != last_results) error(i - 1, "scalar block does not carry the id of the results block it follows");
            const std::string name = i < lines.size() ? lines[i] : "";
            const std::string description = i + 1 < lines.size() ? lines[i + 1] : "";
            s.name = quoted(name, "%NAME ");
            s.description = quoted(description, "%DESCRIPTION ");
            if (s.name == "\x01") error(i, "scalar %NAME line");
            if (s.description == "\x01") error(i + 1, "scalar %DESCRIPTION line");
            // The four lines are addressed relative to i, which moves only after the last check,
            // so each error names its own line and the parse resumes at a fixed distance even when
            // one is wrong.
            if (i + 2 >= lines.size() || lines[i + 2] != "%STEP 1") error(i + 2, "expected %STEP 1");
            const std::string idl = i + 3 < lines.size() ? lines[i + 3] : "";
            // The pattern is tested before std::stoi, which therefore sees digits only.
            if (idl.size() != 6 || !std::regex_match(idl, scalar_id) || std::stoi(idl) != id)
                error(i + 3, "scalar id line");
            i += 4;
            f.scalars.push_back(s);
        } else if (kw == "GLVIEWGEOMETRY") {
            ++f.geometry_blocks;
            geometry_seen = true;
            if (id != 1) error(i - 1, "geometry block id");
            if (i >= lines.size() || lines[i] != "%NAME \"Superelement " + std::to_string(f.node_block) + "\"")
                error(i, "geometry %NAME");
            if (i + 1 >= lines.size() || lines[i + 1] != "%DESCRIPTION \"Fatigue check model\"")
                error(i + 1, "geometry %DESCRIPTION");
            if (i + 2 >= lines.size() || lines[i + 2] != "%ELEMENTS") error(i + 2, "expected %ELEMENTS");
            i += 3;
            std::vector<std::string> list;
            while (i < lines.size() && !lines[i].empty() && lines[i][0] != '*' && lines[i][0] != '#') list.push_back(lines[i++]);
            // The list: ids in 5 columns, each followed by a comma but the very last,
            // ten to a line.
            for (std::size_t k = 0; k < list.size(); ++k) {
                const std::string& line = list[k];
                const bool last = k + 1 == list.size();
                // A full line holds 60 / 6 = 10 ids. The last line has no final comma, so with 3
                // ids it has 17 characters and (17 + 1) / 6 = 3.
                const std::size_t ids = last ? (line.size() + 1) / 6 : line.size() / 6;
                if ((!last && (line.size() != 60)) || (last && (line.size() + 1) % 6 != 0)) {
                    error(i, "list line layout");
                    continue;
                }
                for (std::size_t c = 0; c < ids; ++c) {
                    const std::string item = line.substr(6 * c, 5);
                    if (!std::regex_match(item, int8)) error(i, "list id layout");
                    f.geometry_ids.push_back(std::stoi(item));
                    // False only for the closing id of the last line, the one place where no comma
                    // may follow.
                    const bool comma = 6 * c + 5 < line.size();
                    if (comma && line[6 * c + 5] != ',') error(i, "list comma");
                }
            }
            for (std::size_t k = 0; k < f.geometry_ids.size(); ++k)
                if (f.geometry_ids[k] != static_cast<std::int32_t>(k) + 1) error(i, "geometry ids not 1 to N");
            // Together with the 1 to N check this means that each element block is listed exactly
            // once.
            if (f.geometry_ids.size() != f.element_blocks.size()) error(i, "geometry does not list every element block");
        } else {
            error(i - 1, "unknown block");
        }
    }
    // These two problems belong to no line, so they are added without the line prefix.
    if (f.node_block < 0) f.errors.push_back("no nodes block");
    if (f.geometry_blocks != 1) f.errors.push_back("geometry blocks: " + std::to_string(f.geometry_blocks));
    return f;
}

inline std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // A file that cannot be opened yields no lines; the reader then reports the missing
    // identification, nodes block and geometry block.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline VtfFile read_vtf(const std::string& path) { return read_vtf_lines(file_lines(path)); }

// The lines of a file with the comment header's run date masked.
inline std::vector<std::string> masked_lines(const std::string& path) {
    // Only the date line is replaced, so two files written on different days can be compared line
    // by line.
    std::vector<std::string> lines = file_lines(path);
    for (std::string& l : lines)
        if (l.rfind("# Run date", 0) == 0) l = "# Run date (masked)";
    return lines;
}

}  // namespace vtf_test
