// interface/hydro_generator.cpp
//
// The hydrodynamic file generator: the declarations of the data groups, then the
// records group by group, each computed from the options as it is written.
#include "interface/hydro_generator.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/card_writer.hpp"
#include "interface/file_replacement.hpp"
#include "interface/result_copy.hpp"
#include "platform/recio/record_io.hpp"

namespace interface {
namespace {

using Values = std::vector<double>;

// The second-order data groups in their order.
constexpr std::string_view kSecondOrder[] = {"W2EXFDIF", "W2EXFSUM", "W2MOTDIF", "W2MOTSUM"};

// Sizes go into the file's tables and the 1-based loops as 32-bit integers, so every list length
// passes through this cast.
std::int32_t count_of(std::size_t n) { return static_cast<std::int32_t>(n); }

// The highest body number of the options.
std::int32_t highest_body(const HydroOptions& o) {
    // Starts at 1 so that a table never gets extent 0. The result is the largest number, not the
    // number of bodies: bodies 1 and 4 give 4, because body tables are indexed by number.
    std::int32_t b = 1;
    for (const HydroBody& body : o.bodies) b = std::max(b, body.number);
    return b;
}

// Total number of conditions, one per speed of each body, and at least 1. It equals the last value
// condition_records can give out, so it bounds the tables indexed by condition.
std::int32_t condition_count(const HydroOptions& o) {
    std::int32_t n = 0;
    for (const HydroBody& b : o.bodies) n += count_of(b.speeds.size());
    return std::max(n, 1);
}

// References 1 to this count belong to the heading and frequency combinations; second-order
// references continue after it. Three headings and four frequencies give 12, so the first
// second-order reference is 13.
std::int32_t first_order_count(const HydroOptions& o) {
    return count_of(o.headings.size()) * count_of(o.frequencies.size());
}

// A complex value as two words, or its real part alone.
void push(Values& v, std::complex<double> z, bool complex) {
    v.push_back(z.real());
    if (complex) v.push_back(z.imag());
}

// The record length put into word 1 of a record built from word 2 on.
Values with_length(Values v) {
    // The length counts itself, hence the + 1: three values become a record of four words that
    // begins with 4. The argument is evaluated before the insertion, so size() is still the old
    // size. Records written with a literal first word must not go through here as well.
    v.insert(v.begin(), static_cast<double>(v.size() + 1));
    return v;
}

// The matrix records of the file in their order: (row body index, column body index).
std::vector<std::array<std::size_t, 2>> matrix_pairs(const HydroOptions& o) {
    std::vector<std::array<std::size_t, 2>> pairs;
    // Each body paired with itself comes first, then the coupled pairs. This order fixes the
    // running matrix number in write_all.
    for (std::size_t i = 0; i < o.bodies.size(); ++i)
        if (o.bodies[i].matrices) pairs.push_back({i, i});
    // Both (i, j) and (j, i) are listed, and only when both bodies have matrices. Three such
    // bodies give 3 own pairs and 6 coupled ones.
    if (o.coupling)
        for (std::size_t i = 0; i < o.bodies.size(); ++i)
            for (std::size_t j = 0; j < o.bodies.size(); ++j)
                if (i != j && o.bodies[i].matrices && o.bodies[j].matrices) pairs.push_back({i, j});
    return pairs;
}

// The W1MATRIX records of one pair: (kind code, frequency index from 1 or 0).
std::vector<std::array<std::int32_t, 2>> matrix_records(const HydroOptions& o, const HydroBody& row) {
    // Index 0 marks a matrix that does not depend on frequency. With four frequencies the list has
    // 1 + 4 + 4 + 2 = 11 entries, or 12 when the row body is viscous.
    std::vector<std::array<std::int32_t, 2>> out = {{11, 0}};
    for (std::int32_t f = 1; f <= count_of(o.frequencies.size()); ++f) out.push_back({12, f});
    for (std::int32_t f = 1; f <= count_of(o.frequencies.size()); ++f) out.push_back({21, f});
    if (row.viscous) out.push_back({22, 0});
    out.push_back({31, 0});
    out.push_back({32, 0});
    return out;
}

// Extent of the W1MATRIX table. It walks the same two lists as the writing loop in write_all, with
// the row body of each pair, so the extent and the highest matrix number agree.
std::int32_t matrix_count(const HydroOptions& o) {
    std::int32_t n = 0;
    for (const auto& p : matrix_pairs(o)) n += count_of(matrix_records(o, o.bodies[p[0]]).size());
    return n;
}

// Number of records the rows of a scatter table are spread over, rounded up: 10 rows at 4 per part
// give (10 + 3) / 4 = 3. A limit of 0 or less means no splitting. A table without rows still
// counts as one part, so its header record is written.
std::int32_t scatter_parts(const HydroScatter& s) {
    const std::int32_t rows = count_of(s.rows.size());
    if (s.rows_per_part <= 0 || rows <= s.rows_per_part) return 1;
    return (rows + s.rows_per_part - 1) / s.rows_per_part;
}

// The pointer-table declarations of the data groups, each written right before the
// group's first record (a declaration far ahead of its records is not kept by the
// copies of the toolkit for every kind of group).
class DeclaringWriter {
public:
    // Keeps a reference to the card writer, which must outlive this object, and takes over the
    // declarations.
    DeclaringWriter(CardWriter& out, std::map<std::string, Values> declarations)
        : out_(out), declarations_(std::move(declarations)) {}
    // Gives the card writer for one record of the group. The first call for a group writes its
    // declaration and erases it from the map, so later calls add nothing. A group without a
    // declaration passes straight through, and a group that is never written leaves no declaration
    // in the file.
    CardWriter& operator()(std::string_view group) {
        const auto at = declarations_.find(std::string(group));
        if (at != declarations_.end()) {
            out_.pointer(group, at->second);
            declarations_.erase(at);
        }
        return out_;
    }

private:
    CardWriter& out_;
    std::map<std::string, Values> declarations_;
};

// Builds the declaration of each group from the options. The first word is minus the number of
// words in the declaration, the second the number of dimensions, or 41 for the two text groups.
// Dimensions stand in the order of the index words that begin the group's records, so a change to
// a record's index words must be made here too.
std::map<std::string, Values> declarations(const HydroOptions& o) {
    std::map<std::string, Values> d;
    // First-order references plus one for each direction pair with each frequency pair: 12
    // first-order ones with 2 direction pairs and 5 frequency pairs give 22.
    const double refs = first_order_count(o) + count_of(o.direction_pairs.size() * o.frequency_pairs.size());
    const double conditions = condition_count(o), bodies = highest_body(o);
    // Tables are shared by all bodies, so each extent is the largest that any one body asks for.
    std::int32_t sections = 1, panels = 1, points = 1, responses = 1;
    for (const HydroBody& b : o.bodies) {
        sections = std::max(sections, b.sections);
        panels = std::max(panels, b.panels);
        points = std::max(points, b.relative_points);
        responses = std::max(responses, b.general_responses);
    }
    std::int32_t parts = 1;
    for (const HydroScatter& s : o.scatters) parts = std::max(parts, scatter_parts(s));
    const double fields = std::max<double>(1, count_of(o.field_points.size()));
    // At least the extents that the reader declares its tables with (10, 12, 10), so
    // that the copy of the file never asks a table to shrink.
    auto one = [&](std::string_view name, double d1, double code = 1) {
        // Extents are raised, never cut: 3 conditions are declared as 10, 25 stay 25.
        d[std::string(name)] = Values{-4, code, std::max(d1, 10.0), 0};
    };
    auto two = [&](std::string_view name, double d1, double d2) {
        d[std::string(name)] = Values{-4, 2, std::max(d1, 10.0), std::max(d2, 12.0)};
    };
    auto three = [&](std::string_view name, double d1, double d2, double d3) {
        d[std::string(name)] = Values{-5, 3, std::max(d1, 10.0), std::max(d2, 12.0), std::max(d3, 10.0)};
    };
    d["WGLOBDEF"] = Values{-4, 0, 10, 0};
    one("WBODCON", conditions);
    one("WBODY", conditions);
    one("TDBODNAM", bodies, 41);
    one("WDRESREF", refs);
    one("WMRPOINT", count_of(o.motion_reference_points.size()));
    one("WFKPOINT", fields);
    two("WFLUIDKN", refs, fields);
    two("WSECTION", bodies, sections);
    three("W1SFORCE", conditions, sections, refs);
    two("W1EXFORC", bodies, refs);
    two("W1MOTION", bodies, refs);
    two("W2HDRIFT", conditions, refs);
    two("W2MDRIFT", conditions, refs);
    one("W1MATRIX", matrix_count(o));
    three("WGRESPON", conditions, responses, refs);
    three("W1PANPRE", conditions, refs, panels);
    two("WRMPOINT", bodies, points);
    three("W1RELMOT", conditions, refs, points);
    for (const std::string_view g : kSecondOrder) two(g, bodies, refs);
    two("WSCATTER", std::max<double>(1, count_of(o.scatters.size())), parts);
    one("TDSCATTE", std::max<double>(1, count_of(o.scatters.size())), 41);
    return d;
}

// The value records of one body for its conditions.
void body_records(const HydroOptions& o, std::size_t index, DeclaringWriter& out) {
    const HydroBody& b = o.bodies[index];
    const double body = b.number;
    // Condition numbers run on across bodies, so records keyed by c need no body number, while
    // motions and exciting forces are keyed by the body number itself.
    const std::vector<std::int32_t> conditions = condition_records(o, index);
    const std::int32_t nf = count_of(o.frequencies.size());
    // Calls f once per first-order reference with the reference, heading and frequency.
    // Frequencies run fastest, as in first_order_reference, so the references arrive as 1, 2, 3
    // and so on.
    auto each_reference = [&](auto&& f) {
        for (std::int32_t h = 1; h <= count_of(o.headings.size()); ++h)
            for (std::int32_t k = 1; k <= nf; ++k)
                f(first_order_reference(o, h, k), o.headings[static_cast<std::size_t>(h - 1)],
                  o.frequencies[static_cast<std::size_t>(k - 1)]);
    };
    if (b.motions) {
        each_reference([&](std::int32_t r, double theta, double w) {
            Values v{body, double(r), 1};
            // A resonance curve with its peak near w = 0.8. The imaginary term keeps the divisor
            // from becoming zero there: at w = 0.8 and heading 0 the value is 1.5 / 0.1i = -15i.
            // Headings go to std::cos and so are in radians.
            const std::complex<double> a = (1 + 0.5 * std::cos(theta)) /
                                           std::complex<double>(1 - (w / 0.8) * (w / 0.8), 2 * 0.05 * (w / 0.8));
            for (std::int32_t k = 1; k <= 6; ++k) push(v, double(k) * body * a, true);
            out("W1MOTION").record("W1MOTION", with_length(v));
        });
    }
    if (b.forces) {
        // Values are simple functions of the indices, so a reader's result can be checked by hand:
        // body 2, component 3, w = 0.5 and heading 0 give 9000 + 300i.
        each_reference([&](std::int32_t r, double theta, double w) {
            Values v{body, double(r), 1};
            for (std::int32_t k = 1; k <= 6; ++k)
                push(v, {1000.0 * k * body * (1 + w), 100.0 * k * std::cos(theta)}, true);
            out("W1EXFORC").record("W1EXFORC", with_length(v));
        });
    }
    // From here on the records are repeated for each condition of the body. Groups alternate
    // between conditions, which is harmless to the declarations because each is written only
    // before its group's first record.
    for (const std::int32_t c : conditions) {
        for (std::int32_t s = 1; s <= b.sections; ++s) {
            each_reference([&](std::int32_t r, double, double w) {
                Values v{double(c), double(s), double(r), 1};
                for (std::int32_t k = 1; k <= 6; ++k) push(v, {100.0 * s + 10.0 * k + c * w, -w}, true);
                out("W1SFORCE").record("W1SFORCE", with_length(v));
            });
        }
        if (b.drift) {
            // Two records per reference. The first holds only components 1, 2 and 6, growing with
            // w squared; the second holds all six and grows with w. Both are real, so unlike the
            // groups above they carry no word for complex values.
            each_reference([&](std::int32_t r, double, double w) {
                out("W2HDRIFT").record("W2HDRIFT", with_length(Values{double(c), double(r), 50.0 * 1 * c * w * w,
                                                          50.0 * 2 * c * w * w, 50.0 * 6 * c * w * w}));
                Values m{double(c), double(r)};
                for (std::int32_t k = 1; k <= 6; ++k) m.push_back(20.0 * k * c * w);
                out("W2MDRIFT").record("W2MDRIFT", with_length(m));
            });
        }
        for (std::int32_t n = 1; n <= b.general_responses; ++n) {
            each_reference([&](std::int32_t r, double, double w) {
                Values v{double(c), double(n), double(r), 1, 1, 1, 10.0 * n, 0};
                push(v, {n * w, double(c)}, true);
                out("WGRESPON").record("WGRESPON", with_length(v));
            });
        }
        for (std::int32_t p = 1; p <= b.panels; ++p) {
            each_reference([&](std::int32_t r, double, double w) {
                Values v{double(c), double(r), double(p), 0, 1};
                push(v, {p + w, 0.1 * c}, true);
                out("W1PANPRE").record("W1PANPRE", with_length(v));
            });
        }
        for (std::int32_t p = 1; p <= b.relative_points; ++p) {
            each_reference([&](std::int32_t r, double, double w) {
                Values v{double(c), double(r), double(p), 1};
                push(v, {p * w, double(c)}, true);
                out("W1RELMOT").record("W1RELMOT", with_length(v));
            });
        }
    }
}

// Writes the whole file in a fixed order: general data, bodies, references, points, first-order
// values, matrices, second-order values, scatter tables and the end card. The options must satisfy
// check_hydro_options, since the first condition of a body and the headings of a direction pair
// are used here without a test.
void write_all(const HydroOptions& o, CardWriter& cards) {
    DeclaringWriter out(cards, declarations(o));
    // IDENT in the form of the library's dictionary (its readers count its length).
    if (o.ident) cards.counted("IDENT", {1, 1, 0, 0});
    if (o.globals) out("WGLOBDEF").record("WGLOBDEF", Values{5, o.gravity, o.density, o.length_flag ? 1.0 : 0.0, o.length});
    if (!o.dates.empty()) cards.dated("DATE", 1, 0, o.dates);
    if (!o.texts.empty()) cards.dated("TEXT", 1, 0, o.texts);
    for (std::size_t i = 0; i < o.bodies.size(); ++i) {
        const HydroBody& b = o.bodies[i];
        // One record number per speed, so the same index c is valid in both lists.
        const std::vector<std::int32_t> records = condition_records(o, i);
        for (std::size_t c = 0; c < records.size(); ++c) {
            if (b.speed_triples) {
                out("WBODCON").record("WBODCON", Values{7, double(records[c]), double(b.number), 1, 1, 0, b.speeds[c]});
            } else {
                // A triple of another code: the condition has no forward speed.
                out("WBODCON").record("WBODCON", Values{7, double(records[c]), double(b.number), 1, 2, 0, 99.0});
            }
        }
        if (b.body_record) {
            // The record is keyed by the body's first condition, not by its number.
            Values v{double(records.front()), b.length};
            // n is the word number in the finished record, after with_length has added word 1. For
            // body 2, word 4 holds 4 + 1 = 5. The identity matrix then fills words 17 to 32.
            for (std::int32_t n = 4; n <= 16; ++n) v.push_back(n + 0.5 * b.number);
            for (std::int32_t r = 0; r < 4; ++r)
                for (std::int32_t c = 0; c < 4; ++c) v.push_back(r == c ? 1.0 : 0.0);
            out("WBODY").record("WBODY", with_length(v));
        }
        if (!b.name.empty()) {
            // The name and the line are brought to fixed widths of 16 and 72: shorter text is
            // padded with blanks, longer text is cut.
            std::string line = b.description;
            line.resize(72, ' ');
            std::string name = b.name;
            name.resize(16, ' ');
            out("TDBODNAM").text("TDBODNAM", b.number, name, std::vector<std::string>{line});
        }
    }
    for (std::int32_t h = 1; h <= count_of(o.headings.size()); ++h)
        for (std::int32_t f = 1; f <= count_of(o.frequencies.size()); ++f)
            out("WDRESREF").record("WDRESREF", Values{10, double(first_order_reference(o, h, f)), 1, 2, 1, double(h),
                                          o.headings[static_cast<std::size_t>(h - 1)], 2, double(f),
                                          o.frequencies[static_cast<std::size_t>(f - 1)]});
    // Second-order references continue after the first-order ones. The loops below, direction
    // pairs outside and frequency pairs inside, must keep the same nesting as the loops that write
    // the second-order values, which count their references again from the same start.
    std::int32_t next = first_order_count(o);
    for (const auto& pair : o.direction_pairs)
        for (std::size_t q = 0; q < o.frequency_pairs.size(); ++q)
            out("WDRESREF").record("WDRESREF",
                       Values{14, double(++next), 2, 2, 1, double(pair[0]), o.headings[static_cast<std::size_t>(pair[0] - 1)],
                              double(pair[1]), o.headings[static_cast<std::size_t>(pair[1] - 1)], 2, double(q + 1),
                              o.frequency_pairs[q][0], double(q + 1), o.frequency_pairs[q][1]});
    for (std::size_t p = 0; p < o.motion_reference_points.size(); ++p) {
        const auto& x = o.motion_reference_points[p];
        out("WMRPOINT").record("WMRPOINT", Values{5, double(p + 1), x[0], x[1], x[2]});
    }
    for (std::size_t p = 0; p < o.field_points.size(); ++p) {
        const auto& x = o.field_points[p];
        out("WFKPOINT").record("WFKPOINT", Values{5, double(p + 1), x[0], x[1], x[2]});
    }
    for (const HydroBody& b : o.bodies) {
        for (std::int32_t p = 1; p <= b.relative_points; ++p)
            out("WRMPOINT").record("WRMPOINT", Values{6, double(b.number), double(p), 10.0 * p, -5.0, 2.0});
        for (std::int32_t s = 1; s <= b.sections; ++s)
            out("WSECTION").record("WSECTION", Values{6, double(b.number), double(s), 5.0 * s, 0.0, 0.0});
    }
    // Fluid kinematics: per reference and point, whatever the body.
    if (!o.field_points.empty()) {
        // Only the first complex value of each record is scaled by density times gravity; the
        // three that follow depend on the frequency alone.
        const double rho_g = o.density * o.gravity;
        for (std::int32_t h = 1; h <= count_of(o.headings.size()); ++h) {
            for (std::int32_t f = 1; f <= count_of(o.frequencies.size()); ++f) {
                const double theta = o.headings[static_cast<std::size_t>(h - 1)];
                const double w = o.frequencies[static_cast<std::size_t>(f - 1)];
                for (std::size_t p = 1; p <= o.field_points.size(); ++p) {
                    Values v{double(first_order_reference(o, h, f)), double(p), 1};
                    push(v, {rho_g * (1 + 0.1 * double(p)) * std::cos(theta), rho_g * w}, true);
                    for (std::int32_t k = 1; k <= 3; ++k) push(v, {k * w, -0.5 * k * w}, true);
                    out("WFLUIDKN").record("WFLUIDKN", with_length(v));
                }
            }
        }
    }
    for (std::size_t i = 0; i < o.bodies.size(); ++i) body_records(o, i, out);
    // Runs on over all pairs and kinds, so each matrix record has its own number from 1 to
    // matrix_count.
    std::int32_t matrix = 0;
    for (const auto& pair : matrix_pairs(o)) {
        const HydroBody& row = o.bodies[pair[0]];
        const HydroBody& column = o.bodies[pair[1]];
        // Matrices refer to the first condition of each body. If body 1 has two speeds and body 2
        // has one, the key of body 2 is 3.
        const std::int32_t rkey = condition_records(o, pair[0]).front();
        const std::int32_t ckey = condition_records(o, pair[1]).front();
        for (const auto& [code, f] : matrix_records(o, row)) {
            // Without a frequency both w and the reference word are 0. With one, the reference is
            // that of the first heading, which equals f.
            const double w = f > 0 ? o.frequencies[static_cast<std::size_t>(f - 1)] : 0.0;
            // Word 3 the column body, word 4 the row body.
            Values v{42, double(++matrix), double(ckey), double(rkey), f > 0 ? double(first_order_reference(o, 1, f)) : 0.0,
                     double(code)};
            // The row index i runs fastest, so the matrix is stored by columns; the 6 leading
            // words and 36 elements make up the 42 of word 1. Each element shows where it belongs:
            // code 12, i = 3, j = 1, row body 1, column body 2, w = 0.5 and scale 1 give 12 + 0.3
            // + 0.01 + 1000 + 200 + 0.5 = 1212.81.
            for (std::int32_t j = 1; j <= 6; ++j)
                for (std::int32_t i = 1; i <= 6; ++i)
                    v.push_back(o.diagonal_matrices && i != j
                                    ? 0.0
                                    : (row.number == column.number ? 1.0 : o.coupling_scale) *
                                          (code + 0.1 * i + 0.01 * j + 1000.0 * row.number + 100.0 * column.number +
                                           (f > 0 ? w : 0.0)));
            out("W1MATRIX").record("W1MATRIX", v);
        }
    }
    // Starts where the second-order WDRESREF records started, so each value record names the
    // reference defined for the same pair.
    std::int32_t reference = first_order_count(o);
    for (std::size_t pair = 0; pair < o.direction_pairs.size(); ++pair) {
        for (std::size_t q = 0; q < o.frequency_pairs.size(); ++q) {
            ++reference;
            const double w1 = o.frequency_pairs[q][0], w2 = o.frequency_pairs[q][1];
            for (std::size_t g = 0; g < std::size(kSecondOrder); ++g) {
                for (const HydroBody& b : o.bodies) {
                    Values v{double(b.number), double(reference), o.second_order_complex ? 1.0 : 0.0};
                    const double gg = double(g + 1);
                    for (std::int32_t k = 1; k <= 6; ++k) {
                        v.push_back(gg * k * (w1 + w2));
                        // The imaginary word is written even for real values, as 0, so the record
                        // has 16 words either way. For the first group with w1 = 0.5 and w2 =
                        // 0.75, component 2 is 2.5 and the imaginary word is -0.25.
                        v.push_back(o.second_order_complex ? gg * (w1 - w2) : 0.0);
                    }
                    out(kSecondOrder[g]).record(kSecondOrder[g], with_length(v));
                }
            }
        }
    }
    for (std::size_t k = 0; k < o.scatters.size(); ++k) {
        const HydroScatter& s = o.scatters[k];
        const std::int32_t rows = count_of(s.rows.size());
        // Without a limit one part takes all rows; the minimum of 1 covers an empty table.
        const std::int32_t per = s.rows_per_part > 0 ? s.rows_per_part : std::max(rows, 1);
        const std::int32_t parts = scatter_parts(s);
        for (std::int32_t p = 1; p <= parts; ++p) {
            // Half-open range of rows, counted from 0. Ten rows at 4 per part give 0 to 4, 4 to 8
            // and 8 to 10.
            const std::int32_t first = (p - 1) * per, last = std::min(rows, p * per);
            // Each part repeats the total number of rows beside its own number. The column count
            // is written as given, so every row has to hold that many values for the record to be
            // readable.
            Values v{double(k + 1), double(p), double(s.reference), s.occurrences ? 2.0 : 1.0, double(rows),
                     double(last - first), double(s.columns)};
            for (std::int32_t r = first; r < last; ++r)
                for (const float x : s.rows[static_cast<std::size_t>(r)]) v.push_back(x);
            out("WSCATTER").record("WSCATTER", with_length(v));
        }
        if (!s.name.empty()) {
            std::string line = s.text;
            line.resize(72, ' ');
            std::string name = s.name;
            name.resize(8, ' ');
            out("TDSCATTE").text("TDSCATTE", count_of(k + 1), name, std::vector<std::string>{line});
        }
    }
    // The end card goes directly to the card writer, as it has no declaration, and must stay last.
    const double iend[] = {1.0, 0.0, 0.0, 0.0};
    cards.control("IEND", iend);
}

}  // namespace

// Both h and f count from 1. With four frequencies, heading 2 and frequency 3 give 1 * 4 + 3 = 7.
// The declarations and all value records rely on this numbering.
std::int32_t first_order_reference(const HydroOptions& options, std::int32_t h, std::int32_t f) {
    return (h - 1) * count_of(options.frequencies.size()) + f;
}

// Condition record numbers of the body at index b, counted from 0. The speeds of the bodies before
// it are skipped: with 2, 1 and 3 speeds, index 2 gives 4, 5 and 6. An index past the last body
// gives an empty list.
std::vector<std::int32_t> condition_records(const HydroOptions& options, std::size_t b) {
    std::int32_t next = 1;
    for (std::size_t i = 0; i < b && i < options.bodies.size(); ++i) next += count_of(options.bodies[i].speeds.size());
    std::vector<std::int32_t> out;
    if (b < options.bodies.size())
        for (std::size_t c = 0; c < options.bodies[b].speeds.size(); ++c) out.push_back(next + count_of(c));
    return out;
}

// Returns the first problem found as a message, or an empty string when the options can be
// written.
std::string check_hydro_options(const HydroOptions& o) {
    if (o.headings.empty() || o.frequencies.empty()) return "at least one heading and one frequency are needed";
    if (o.bodies.empty()) return "at least one body is needed";
    for (std::size_t i = 0; i < o.bodies.size(); ++i) {
        const HydroBody& b = o.bodies[i];
        if (b.speeds.empty()) return "every body needs at least one condition";
        if (b.number < 1) return "body numbers begin at 1";
        for (std::size_t j = 0; j < i; ++j)
            if (o.bodies[j].number == b.number) return "two bodies have the number " + std::to_string(b.number);
    }
    // Pairs hold heading numbers from 1, which write_all turns into list indices without a further
    // test.
    for (const auto& p : o.direction_pairs)
        if (p[0] < 1 || p[1] < 1 || p[0] > count_of(o.headings.size()) || p[1] > count_of(o.headings.size()))
            return "a direction pair names a heading that is not there";
    // The reverse is accepted: frequency pairs without direction pairs just produce no
    // second-order records.
    if (!o.direction_pairs.empty() && o.frequency_pairs.empty()) return "second order needs frequency pairs";
    return {};
}

// Does not check the options itself, so a caller runs check_hydro_options first.
std::string hydro_bxf_text(const HydroOptions& options) {
    return cards_text([&](CardWriter& w) { write_all(options, w); });
}

// Options that fail the check give -1 before the path is touched. Otherwise the status is that of
// write_cards_file.
std::int32_t write_hydro_bxf(const HydroOptions& options, const std::string& path) {
    if (!check_hydro_options(options).empty()) return -1;
    return write_cards_file(path, [&](CardWriter& w) { write_all(options, w); });
}

// Copies the direct-access results file bxn into a new unformatted file that takes the name bxu
// only after everything has succeeded. Returns 0 on success. On failure report holds the message
// for the first failing step, and an existing bxu stays as it was.
std::int32_t convert_bxn_to_bxu(const std::string& bxn, const std::string& bxu, std::string& report,
                                std::int32_t md_file) {
    report.clear();
    std::int32_t ierr = ensure_toolkit_started();
    if (ierr != 0) {
        report = "the file store could not be started";
        return ierr;
    }
    // OPEN73 takes the wanted state in this blank-padded buffer and returns the outcome in the
    // same place, so it is sized before the call.
    std::string state = "OLD";
    state.resize(20, ' ');
    OPEN73(md_file, "", bxn, "", state);
    // A state other than RESULTS or ERROR means that a file was opened but is of another kind, so
    // it is closed again before leaving.
    if (state.compare(0, 7, "RESULTS") != 0) {
        if (state.compare(0, 5, "ERROR") != 0) CLOS73(0, ierr);
        report = "cannot open " + bxn + " as a direct-access results file";
        return -1;
    }
    // From here on every return without a commit removes the temporary file through the
    // destructor.
    FileReplacement target(bxu);
    const std::int32_t unit = platform::find_free_unit();
    platform::OpenSpec out;
    out.name = target.temporary();
    out.status = platform::FileStatus::kReplace;
    out.form = platform::FileForm::kUnformatted;
    if (unit < 0 || platform::open_unit(unit, out) != 0) {
        // The results file is already open at this point and has to be closed on this path too.
        CLOS73(0, ierr);
        report = "cannot create a file in the folder of " + bxu;
        return -1;
    }
    std::int32_t superelement = 0, result = 0;
    CSEL73(superelement, ierr);
    std::int32_t in = md_file, o = unit;
    if (ierr == 0) SRES73(in, kKindVeblan, o, kKindUnformatted, 0, ierr);
    // 7301 and 7302 do not stop the copy. Any other positive code is turned into -1, so a failure
    // here is always reported as a negative result.
    if (ierr < 0 || (ierr != 0 && ierr != 7301 && ierr != 7302)) {
        report = "selection of the files failed";
        result = ierr < 0 ? ierr : -1;
    } else {
        MRES73(0, ierr);
        if (ierr < 0) {
            report = "copy failed";
            result = ierr;
        }
    }
    // The unit is closed before the rename, since the output is complete only once closing has
    // succeeded. The status is kept and looked at after the clean-up.
    const std::int32_t closed = platform::close_unit(unit);
    in = md_file;
    // Both variables are set again because they are passed by name to SRES73. The selection goes
    // back to the results file on both sides, so that the closed unit is no longer selected when
    // CLOS73 runs. The status is dropped to keep the earlier result.
    o = md_file;
    std::int32_t ignored = 0;
    SRES73(in, kKindVeblan, o, kKindVeblan, 0, ignored);
    CLOS73(0, ignored);
    // Reported only if nothing failed before, so the first message is not overwritten.
    if (result == 0 && closed != 0) {
        report = "closing the unformatted file failed";
        result = -1;
    }
    // The last step, tried only after a complete copy and a good close. If the rename fails,
    // commit has already removed the temporary file.
    if (result == 0 && target.commit() != 0) {
        report = "cannot replace " + bxu;
        result = -1;
    }
    return result;
}

}  // namespace interface
