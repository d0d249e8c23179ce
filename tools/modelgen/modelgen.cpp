// tools/modelgen/modelgen.cpp
//
// Generator of finite-element models with wave-load results, for tests, benchmarks
// and examples, and converter of formatted interface files to direct-access result
// files. Models of any size are written card by card; memory stays flat.
//
//   modelgen generate [options] OUT.BXF
//   modelgen hydro [options] OUT.BXF
//   modelgen wamit [options] BASE
//   modelgen convert [--superelement N] IN.BXF OUT.BXN
//
// The options of each command, with their defaults, are the text of kHelp below,
// which `modelgen --help` prints (interface/model_generator.hpp,
// interface/hydro_generator.hpp and hydro/wamit_generator.hpp give the records
// and lines written).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interface/bxf_conversion.hpp"
#include "interface/hydro_generator.hpp"
#include "interface/model_generator.hpp"
#include "hydro/wamit_generator.hpp"
#include "platform/stop/program_stop.hpp"

namespace {

// What modelgen --help prints: every option of each command with its default.
constexpr char kHelp[] =
    "modelgen generate [options] OUT.BXF   a plate model with its wave-load results\n"
    "modelgen hydro [options] OUT.BXF      hydrodynamic results of vessels\n"
    "modelgen wamit [options] BASE         WAMIT output files of a barge\n"
    "modelgen convert [--superelement N] IN.BXF OUT.BXN\n"
    "                                      a formatted file as the direct-access file FILE OPEN\n"
    "                                      reads (superelement 1 by default)\n"
    "\n"
    "Options of generate (a results interface file of a plate model with wave-load stresses):\n"
    "  --elements LIST     comma-separated block types: shell4 (the default), shell8, triangle,\n"
    "                      triangle6, solid8, tetra4, layered8, prism6, prism15; one block of each,\n"
    "                      1 m cells, plates 0.02 m thick, elements numbered from 5001\n"
    "  --nx N, --ny N      elements (cells) per block along x and y (default 2 x 2)\n"
    "  --directions N      wave directions (default 2)\n"
    "  --frequencies N     angular frequencies per direction (default 3)\n"
    "  --shape NAME        transfer function: sdof (default), unit, random\n"
    "  --static            add a static case of type 0\n"
    "  --static-components N  N static cases (1-6) with attribute 11 instead\n"
    "  --external-loads N,N...  one external load per count: static cases with attribute 11\n"
    "                      in the slots 1 to the count (1-6)\n"
    "  --double            stresses in double precision\n"
    "  --seed N            seed of the base values (default 1)\n"
    "  --beams N           N two-node beams (type 15, not a fatigue type)\n"
    "  --thickness MODE    uniform (default), element (one per shell), node (one per node)\n"
    "  --eccentricity E    a GECCEN offset E along z of every shell\n"
    "  --layers N          layers of the layered8 shells (default 2)\n"
    "  --boundary          BNBCD boundary codes\n"
    "  --texts             TDNODE and TDELEM names and texts\n"
    "  --sets              named sets (GSETMEMB, TDSETNAM)\n"
    "  --set-member-missing  set 1 also lists an element that does not exist\n"
    "  --wdresref          WDRESREF records for the wave cases\n"
    "  --time-steps N      N time-step cases per direction instead of the frequencies\n"
    "  --time-step DT      seconds between time steps (default 0.5)\n"
    "  --unequal-frequencies  the last direction has one frequency fewer\n"
    "  --case-gap N        case numbers after the first direction's skip N\n"
    "  --two-level         a two-level superelement (HIERARCH, RSUPTRAN)\n"
    "  --level-coordinates RDIELCOR records of the stress-point levels\n"
    "  --single-component C  only stress component C (1-6) carries values (uniaxial)\n"
    "  --static-combination  with --static: a static combination case (RDRESCMB)\n"
    "  --no-stresses       no stress records (the model and its cases only)\n"
    "  --series DIR,STEPS,DT[,START]  a time-domain load case in wave direction DIR\n"
    "                      (degrees): STEPS cases DT seconds apart from START (default\n"
    "                      0); the series replace the wave cases. Its history is the\n"
    "                      sum of the --term options that follow it:\n"
    "  --term const,V      the constant V\n"
    "  --term sine,A,T[,PHASE]  A cos(2 pi t / T + PHASE), t the time since the first step\n"
    "  --term block,A,T,FIRST,LAST[,PHASE]  the sine on steps FIRST..LAST only (LAST 0: to the end)\n"
    "  --term random,A,SEED  A u with u uniform in [-1, 1) drawn per step from SEED\n"
    "  --components SXX,SYY,SZZ,SXY,SZX,SYZ  the stress pattern of a time-domain file\n"
    "                      (default 1,0,0,0,0,0)\n"
    "  --point-gain G, --element-gain G  stresses grow by 1 + G (p - 1) with the stress\n"
    "                      point p and 1 + G (e - 1) with the internal element number e\n"
    "  --bxn FILE          also convert the generated file to this direct-access file\n"
    "  --bxu FILE          and to this unformatted file (a copy of the direct-access one)\n"
    "A failed conversion or generation leaves an existing output file as it was and no\n"
    "partial file behind, whatever the failure (a damaged card, memory running out).\n"
    "\n"
    "Options of hydro (a hydrodynamic results interface file):\n"
    "  --bodies N          bodies 1..N, named BODY-A, BODY-B, ... (default 1)\n"
    "  --names LIST        the names of the bodies instead, in order (at most 16 characters)\n"
    "  --headings LIST     wave headings in degrees (default 0,90,180)\n"
    "  --frequencies LIST  angular frequencies in rad/s (default 0.2,0.4,0.6,0.8,1.0)\n"
    "  --frequency-count N N frequencies evenly from 0.1 to 2.0 rad/s instead\n"
    "  --speeds LIST       forward speed of each condition of every body, m/s (default 0)\n"
    "  --length L          characteristic length of the bodies and of WGLOBDEF (default 100)\n"
    "  --sections N        WSECTION and W1SFORCE records of N sections per body\n"
    "  --panels N          W1PANPRE records of N panels per body\n"
    "  --field-points N    WFKPOINT and WFLUIDKN records of N points (z below, at and above 0)\n"
    "  --relative-points N WRMPOINT and W1RELMOT records of N points per body\n"
    "  --general-responses N  WGRESPON records of N responses per body\n"
    "  --drift             W2HDRIFT and W2MDRIFT records\n"
    "  --matrices          W1MATRIX records of every kind (and the coupling of several bodies)\n"
    "  --diagonal-matrices the same with every element off the diagonal 0 (equations that solve)\n"
    "  --second-order      second-order records of the heading pairs (1,1) and (1,2)\n"
    "  --second-order-grid the same over every pair of the first-order frequencies (a full grid)\n"
    "  --scatter           a scatter diagram of the second heading and an omnidirectional one\n"
    "  --bxu FILE, --bxn FILE  also the unformatted / direct-access copy of the file\n"
    "\n"
    "Options of wamit (WAMIT output files BASE.1, BASE.3, BASE.4, ...\n"
    "and their values):\n"
    "  --periods LIST      wave periods in seconds (default 10,5)\n"
    "  --headings LIST     wave headings in degrees (default 0,90)\n"
    "  --bodies N          bodies of 6 modes each (default 1)\n"
    "  --ulen L            a geometry file BASE.GDF of characteristic length L\n"
    "  --gravity G         the geometry file's gravity (default 9.81)\n"
    "  --field-points N    BASE.fpt, .6, .7x, .7y, .7z of N points\n"
    "  --panels N          BASE.5p of N panels\n"
    "  --haskind           BASE.2 beside BASE.3\n"
    "  --no-forces, --no-motions, --no-matrices, --no-drift  leave that file out\n"
    "  --no-limits         no zero- and infinite-frequency lines in BASE.1\n"
    "  --bidirectional     the drift files also hold the pairs of two headings\n"
    "  --shuffle           the modes of a group in a mixed order\n";

// Prints the summary to stderr and returns 2, so that a command can end with `return usage();`.
// Status 2 marks a command line or a set of options that is refused before any output is written;
// status 1 marks work that was started and failed.
int usage() {
    std::fprintf(stderr,
                 "usage: modelgen generate [--elements LIST] [--nx N] [--ny N] [--directions N]\n"
                 "                         [--frequencies N] [--shape sdof|unit|random] [--static]\n"
                 "                         [--static-components N] [--double] [--seed N] [--beams N]\n"
                 "                         [--external-loads N,N...]\n"
                 "                         [--thickness uniform|element|node] [--eccentricity E]\n"
                 "                         [--layers N] [--boundary] [--texts] [--sets]\n"
                 "                         [--set-member-missing] [--wdresref] [--time-steps N]\n"
                 "                         [--time-step DT] [--unequal-frequencies] [--case-gap N]\n"
                 "                         [--two-level] [--level-coordinates] [--single-component C]\n"
                 "                         [--static-combination] [--no-stresses]\n"
                 "                         [--series DIR,STEPS,DT[,START] [--term KIND,VALUES]...]...\n"
                 "                         [--components SXX,SYY,SZZ,SXY,SZX,SYZ] [--point-gain G]\n"
                 "                         [--element-gain G] [--bxn FILE] [--bxu FILE] OUT.BXF\n"
                 "       modelgen hydro [--bodies N] [--names LIST] [--headings LIST]\n"
                 "                      [--frequencies LIST] [--frequency-count N] [--speeds LIST]\n"
                 "                      [--length L] [--sections N]\n"
                 "                      [--panels N] [--field-points N] [--relative-points N]\n"
                 "                      [--general-responses N] [--drift] [--matrices] [--diagonal-matrices]\n"
                 "                      [--second-order] [--second-order-grid]\n"
                 "                      [--scatter] [--bxu FILE] [--bxn FILE] OUT.BXF\n"
                 "       modelgen wamit [--periods LIST] [--headings LIST] [--bodies N] [--ulen L]\n"
                 "                      [--gravity G] [--field-points N] [--panels N] [--haskind]\n"
                 "                      [--no-forces] [--no-motions] [--no-matrices] [--no-drift]\n"
                 "                      [--no-limits] [--bidirectional] [--shuffle] BASE\n"
                 "       modelgen convert [--superelement N] IN.BXF OUT.BXN\n"
                 "block types: shell4, shell8, triangle, triangle6, solid8, tetra4, layered8, prism6, prism15\n"
                 "modelgen --help gives the meaning and the default of every option.\n");
    return 2;
}

// Accepts a decimal number only when it fills the whole word: "12" passes, while "12x" stops at
// the x and is refused. `out` is written before that test, so a caller must not use it after a
// false answer. A value beyond 64 bits comes back as the nearest 64-bit limit, which the range
// test of OptionValue::integer then refuses.
bool parse_int(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll needs a terminated string, and a view cut out of a comma list has no terminator at
    // its end, hence the copy.
    const std::string s(text);
    out = std::strtoll(s.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// Works like parse_int for reals. The isfinite test is needed because strtod itself reads "inf"
// and "nan" and turns 1e999 into infinity; none of them may reach the generators.
bool parse_real(std::string_view text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    out = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// Turns "shell4,solid8" into two kinds in the order given; a kind named twice is entered twice. An
// unknown or empty item between commas refuses the list, but one comma at the very end is accepted
// because the rest is then empty and the loop stops.
bool parse_elements(std::string_view list, std::vector<interface::ModelElement>& out) {
    struct Name {
        std::string_view name;
        interface::ModelElement kind;
    };
    // The words of the command line and the enumerators do not always agree: triangle6 stands for
    // kShell6. A new block type needs its line here and its word in both kHelp and the usage text.
    static constexpr Name kNames[] = {
        {"shell4", interface::ModelElement::kShell4},   {"shell8", interface::ModelElement::kShell8},
        {"triangle", interface::ModelElement::kTriangle}, {"triangle6", interface::ModelElement::kShell6}, {"solid8", interface::ModelElement::kSolid8},
        {"tetra4", interface::ModelElement::kTetra4},   {"layered8", interface::ModelElement::kLayered8},
        {"prism6", interface::ModelElement::kPrism6},   {"prism15", interface::ModelElement::kPrism15},
    };
    // Clearing first makes the list replace the default, or an earlier --elements, instead of
    // adding to it.
    out.clear();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        bool found = false;
        for (const Name& n : kNames) {
            if (item == n.name) {
                out.push_back(n.kind);
                found = true;
            }
        }
        if (!found) return false;
        // The last item has no comma after it. Without this break npos + 1 would wrap to 0,
        // nothing would be removed, and the loop would read the same item for ever.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return !out.empty();
}

// The comma-separated reals of a list.
bool parse_reals(std::string_view list, std::vector<double>& out) {
    // Follows the same walk as parse_elements: "0,90,180" gives three values, "0,,180" fails on
    // the empty item, and an empty list is refused at the end. The earlier content of `out` is
    // lost even when the answer is false.
    out.clear();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        double v = 0;
        if (!parse_real(list.substr(0, comma), v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return !out.empty();
}

// The value after an option, read from the next word: each reader moves the
// option index past it and answers whether it was there and well formed.
struct OptionValue {
    int argc;
    char** argv;
    // A reference to the loop index of the command that made this object. A reader leaves it on
    // the value just read, and the ++i of that loop then goes on to the next option.
    int& i;
    // Both bounds are inclusive. The target changes only on success, so a default survives a
    // refused value.
    bool integer(std::int64_t lo, std::int64_t hi, std::int32_t& target) {
        std::int64_t v = 0;
        // The order of the tests matters: the argument count is checked before argv is read, and
        // the range is checked in 64 bits before the narrowing. Narrowed first, 4294967297 would
        // turn into 1 and pass.
        if (i + 1 >= argc || !parse_int(argv[++i], v) || v < lo || v > hi) return false;
        target = static_cast<std::int32_t>(v);
        return true;
    }
    // Unlike integer(), this applies no range and may have written the target when it answers
    // false. The commands therefore stop with usage() on a false answer and add tests such as ">
    // 0" themselves.
    bool real(double& target) { return i + 1 < argc && parse_real(argv[++i], target); }
    bool reals(std::vector<double>& target) { return i + 1 < argc && parse_reals(argv[++i], target); }
};

// A time-domain load case "DIR,STEPS,DT[,START]".
bool parse_series(std::string_view text, interface::TimeSeries& out) {
    std::vector<double> v;
    // START is the one optional value, so three or four numbers are allowed. "30,600,0.5,10"
    // becomes direction 30, 600 steps of 0.5 s and start 10; without the last number the start is
    // 0.
    if (!parse_reals(text, v) || v.size() < 3 || v.size() > 4) return false;
    // The step count arrives as a double like the other values. It has to be whole and within 1 to
    // 10000000 before the cast below, so 2.5 is refused rather than cut to 2.
    if (v[1] < 1 || v[1] > 10000000 || std::floor(v[1]) != v[1]) return false;
    // `out` is reset only after the tests, so a refused text leaves it untouched and an accepted
    // one keeps nothing of an earlier series.
    out = interface::TimeSeries{};
    out.direction = v[0];
    out.steps = static_cast<std::int32_t>(v[1]);
    out.step = v[2];
    out.start = v.size() > 3 ? v[3] : 0.0;
    return true;
}

// A history term "KIND,VALUES".
bool parse_term(std::string_view text, interface::HistoryTerm& out) {
    using Kind = interface::HistoryTerm::Kind;
    // The word before the first comma selects the kind, and what follows is read as plain numbers.
    // A kind without a comma has no values and is refused.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view kind = text.substr(0, comma);
    std::vector<double> v;
    if (!parse_reals(text.substr(comma + 1), v)) return false;
    // Starting from a fresh term leaves the fields that a kind does not set, such as an omitted
    // phase, at the defaults of HistoryTerm.
    out = interface::HistoryTerm{};
    // Tells whether a real can be cast to a step number or seed without loss: it must be whole,
    // not negative and no larger than the greatest 32-bit signed integer. The casts below rely on
    // it.
    auto whole = [](double x) { return std::floor(x) == x && x >= 0 && x <= 2147483647.0; };
    // Each branch checks the number of values before it indexes them, so a kind with too few or
    // too many falls through to the refusal at the end.
    if (kind == "const" && v.size() == 1) {
        out.kind = Kind::kConstant;
    } else if (kind == "sine" && (v.size() == 2 || v.size() == 3)) {
        out.kind = Kind::kSine;
        out.period = v[1];
        if (v.size() == 3) out.phase = v[2];
    } else if (kind == "block" && (v.size() == 4 || v.size() == 5) && whole(v[2]) && whole(v[3])) {
        // "block,2,10,5,20" gives amplitude 2, period 10 and the steps 5 to 20; a fifth number
        // would be the phase.
        out.kind = Kind::kBlock;
        out.period = v[1];
        out.first = static_cast<std::int32_t>(v[2]);
        out.last = static_cast<std::int32_t>(v[3]);
        if (v.size() == 5) out.phase = v[4];
    } else if (kind == "random" && v.size() == 2 && whole(v[1])) {
        out.kind = Kind::kRandom;
        out.seed = static_cast<std::uint64_t>(v[1]);
    } else {
        return false;
    }
    // The first number has the same role in every kind, even the V of "const", so it is stored
    // once here. It exists because parse_reals never succeeds with an empty list.
    out.amplitude = v[0];
    return true;
}

// Runs one conversion and turns its status into an exit status, 0 or 1, with the report on stderr.
// Both the convert command and copies() come through here.
int convert(const std::string& in, const std::string& out, std::int32_t superelement) {
    std::string report;
    const std::int32_t status = interface::convert_bxf_to_bxn(in, out, report, 1, superelement);
    if (status != 0) {
        std::fprintf(stderr, "modelgen: conversion of %s failed: %s (status %d); %s is left as it was\n", in.c_str(),
                     report.c_str(), static_cast<int>(status), out.c_str());
        return 1;
    }
    return 0;
}

int convert_command(int argc, char** argv) {
    std::int64_t superelement = 1;
    // `i` is the index of the input file: 2 without the option, 4 when --superelement and its
    // number stand before the files. The option is recognised in that first place only.
    int i = 2;
    if (argc >= 3 && std::string_view(argv[2]) == "--superelement") {
        // The count is tested before argv[3] is read. The upper bound also keeps the number within
        // 32 bits for the cast in the call to convert().
        if (argc < 4 || !parse_int(argv[3], superelement) || superelement < 1 || superelement > 99999999) return usage();
        i = 4;
    }
    // Exactly two file names have to remain. With the option that means argc is 6, without it 4; a
    // missing or an extra word ends in usage().
    if (argc != i + 2) return usage();
    return convert(argv[i], argv[i + 1], static_cast<std::int32_t>(superelement));
}

// The direct-access copy of OUT (as BXN, or a scratch file when only the unformatted
// copy is asked for) and the unformatted copy of that (as BXU).
int copies(const std::string& out, const std::string& bxn, const std::string& bxu, std::int32_t superelement) {
    // Three cases: a BXN name is used as it is; with neither name the path stays empty and nothing
    // is done; with only a BXU name, say RUN.BXU, the scratch file is RUN.BXU.tmp.BXN beside it.
    const std::string direct = !bxn.empty() ? bxn : bxu.empty() ? std::string() : bxu + ".tmp.BXN";
    // The direct-access file has to be complete before the unformatted copy, which is made from it
    // and not from the formatted file.
    if (!direct.empty() && convert(out, direct, superelement) != 0) return 1;
    if (!bxu.empty()) {
        std::string report;
        const std::int32_t st = interface::convert_bxn_to_bxu(direct, bxu, report);
        // The scratch file goes away once it has been read, and before the status is looked at, so
        // a failed copy does not leave it behind either. A BXN file the user asked for is kept.
        if (bxn.empty()) std::remove(direct.c_str());
        if (st != 0) {
            std::fprintf(stderr, "modelgen: copy of %s failed: %s (status %d)\n", direct.c_str(), report.c_str(),
                         static_cast<int>(st));
            return 1;
        }
    }
    return 0;
}

// Collects the options in one ModelOptions, has the whole set checked, writes the formatted file
// and then makes the copies from it. Nothing is written until the last argument has been accepted,
// so a mistake anywhere on the command line costs no existing file.
int generate(int argc, char** argv) {
    interface::ModelOptions o;
    std::string bxn, bxu;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Made anew for each option, but bound to the loop's own `i`, so a value it reads is not
        // seen again as an option.
        OptionValue next{argc, argv, i};
        // The next argument as one of the keywords of an option.
        auto keyword = [&]<typename T>(std::initializer_list<std::pair<std::string_view, T>> names, T& target) {
            const std::string_view word = i + 1 < argc ? argv[++i] : "";
            // The target is set only on a match. An unknown word gives false and ends in usage(),
            // with the default still in place.
            for (const auto& [name, v] : names) {
                if (word == name) {
                    target = v;
                    return true;
                }
            }
            return false;
        };
        // Switches without a value leave this true; the options with a value replace it by the
        // answer of their reader. The single test at the end of the loop body serves all of them.
        bool ok = true;
        if (a == "--elements") {
            ok = i + 1 < argc && parse_elements(argv[++i], o.element_types);
        } else if (a == "--nx") {
            ok = next.integer(1, 100000, o.nx);
        } else if (a == "--ny") {
            ok = next.integer(1, 100000, o.ny);
        } else if (a == "--directions") {
            ok = next.integer(1, 3600, o.directions);
        } else if (a == "--frequencies") {
            ok = next.integer(1, 100000, o.frequencies);
        } else if (a == "--seed") {
            // The seed is wider than the 32-bit target of next.integer(), so it is read here
            // directly. The sign is part of the test because the cast would turn -1 into a huge
            // unsigned number; a false result never gets as far as using it.
            std::int64_t v = 0;
            ok = i + 1 < argc && parse_int(argv[++i], v) && v >= 0;
            o.seed = static_cast<std::uint64_t>(v);
        } else if (a == "--shape") {
            ok = keyword({{"sdof", interface::TransferShape::kSdof},
                          {"unit", interface::TransferShape::kUnit},
                          {"random", interface::TransferShape::kRandom}},
                         o.shape);
        } else if (a == "--thickness") {
            ok = keyword({{"uniform", interface::ThicknessMode::kUniform},
                          {"element", interface::ThicknessMode::kPerElement},
                          {"node", interface::ThicknessMode::kPerNode}},
                         o.thickness_mode);
        } else if (a == "--static") {
            o.static_case = true;
        } else if (a == "--static-combination") {
            o.static_combination = true;
        } else if (a == "--static-components") {
            ok = next.integer(1, 6, o.static_components);
        } else if (a == "--external-loads") {
            // `ok` is also the loop condition, so a missing list skips the loop and a bad count
            // ends it. "3,6" makes two external loads with 3 and 6 components. Unlike in
            // parse_reals, a comma at the end is refused, because the empty rest is parsed once
            // more.
            ok = i + 1 < argc;
            std::string_view list = ok ? std::string_view(argv[++i]) : std::string_view();
            // A repeated option replaces the earlier list, as it does with the lists of reals.
            o.external_loads.clear();
            while (ok) {
                const std::size_t comma = list.find(',');
                std::int64_t v = 0;
                ok = parse_int(std::string(list.substr(0, comma)), v) && v >= 1 && v <= 6;
                if (ok) o.external_loads.push_back(static_cast<std::int32_t>(v));
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
        } else if (a == "--single-component") {
            ok = next.integer(1, 6, o.single_component);
        } else if (a == "--double") {
            o.double_precision = true;
        } else if (a == "--beams") {
            ok = next.integer(1, 1000000, o.beams);
        } else if (a == "--eccentricity") {
            ok = next.real(o.eccentricity);
        } else if (a == "--layers") {
            ok = next.integer(1, 1000, o.shell_layers);
        } else if (a == "--boundary") {
            o.boundary_codes = true;
        } else if (a == "--texts") {
            o.texts = true;
        } else if (a == "--sets") {
            o.named_sets = true;
        } else if (a == "--set-member-missing") {
            // The missing member is listed in set 1, so this option has to switch the sets on as
            // well.
            o.named_sets = true;
            o.set_member_missing = true;
        } else if (a == "--wdresref") {
            o.wdresref = true;
        } else if (a == "--time-steps") {
            ok = next.integer(1, 1000000, o.time_steps);
        } else if (a == "--time-step") {
            ok = next.real(o.time_step);
        } else if (a == "--unequal-frequencies") {
            o.unequal_frequencies = true;
        } else if (a == "--case-gap") {
            ok = next.integer(1, 1000000, o.case_gap);
        } else if (a == "--two-level") {
            o.two_level = true;
        } else if (a == "--level-coordinates") {
            o.level_coordinates = true;
        } else if (a == "--no-stresses") {
            o.stresses = false;
        } else if (a == "--series") {
            interface::TimeSeries t;
            ok = i + 1 < argc && parse_series(argv[++i], t);
            // Each --series opens a further series; the options do not replace one another. A
            // --term that follows belongs to the one added last.
            if (ok) o.time_series.push_back(t);
        } else if (a == "--term") {
            interface::HistoryTerm t;
            // The test for an existing series comes first, since back() below needs one. Order on
            // the command line therefore counts: after two --series options a term goes to the
            // second, and a term before the first --series is refused.
            ok = !o.time_series.empty() && i + 1 < argc && parse_term(argv[++i], t);
            if (ok) o.time_series.back().terms.push_back(t);
        } else if (a == "--components") {
            std::vector<double> v;
            // The count must be exactly six before the copy, which writes from components.begin()
            // on and has no bound of its own.
            ok = i + 1 < argc && parse_reals(argv[++i], v) && v.size() == 6;
            if (ok) std::copy(v.begin(), v.end(), o.components.begin());
        } else if (a == "--point-gain") {
            ok = next.real(o.point_gain);
        } else if (a == "--element-gain") {
            ok = next.real(o.element_gain);
        } else if (a == "--bxn") {
            ok = i + 1 < argc;
            // The word is taken as it stands, even if it begins with a dash; only its presence is
            // checked.
            if (ok) bxn = argv[++i];
        } else if (a == "--bxu") {
            ok = i + 1 < argc;
            if (ok) bxu = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            // The first word without a leading dash is the output file, wherever it stands among
            // the options. A second one fails the out.empty() test and falls to the refusal below.
            out = std::string(a);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    if (out.empty()) return usage();
    // The loop judged each value by itself; this looks at the options together. It has to pass
    // before write_bxf touches the output, and a problem gives status 2 like a wrong command line.
    const std::string problem = interface::check_options(o);
    if (!problem.empty()) {
        std::fprintf(stderr, "modelgen: no model can be made: %s\n", problem.c_str());
        return 2;
    }
    const std::int32_t status = interface::write_bxf(o, out);
    if (status != 0) {
        std::fprintf(stderr, "modelgen: cannot write %s (I/O status %d)\n", out.c_str(), static_cast<int>(status));
        return 1;
    }
    // The direct-access copy is made under the number that superelement_reference() takes from the
    // options, not under the fixed 1 that hydro_command uses.
    return copies(out, bxn, bxu, interface::superelement_reference(o));
}

// Options that concern every body are kept in local variables and applied after the loop, when the
// number of bodies is known. So "--sections 20 --bodies 3" and the reverse order give the same
// file.
int hydro_command(int argc, char** argv) {
    interface::HydroOptions o;
    std::int32_t bodies = 1, sections = 0, panels = 0, field_points = 0, relative = 0, responses = 0, count = 0;
    bool drift = false, matrices = false, second_order = false, second_order_grid = false, scatter = false;
    // One speed of 0 means one condition per body unless --speeds gives a list, which replaces it.
    std::vector<double> speeds{0.0};
    double length = 100.0;
    std::string bxu, bxn, out;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        OptionValue next{argc, argv, i};
        bool ok = true;
        if (a == "--bodies") {
            ok = next.integer(1, 50, bodies);
        } else if (a == "--names") {
            ok = i + 1 < argc;
            // Each name needs 1 to 16 characters, so an empty item, also one after a final comma,
            // is refused. The names are added to those already held: a second --names continues
            // the first.
            for (std::string_view list = ok ? argv[++i] : ""; ok;) {
                const std::size_t comma = list.find(',');
                const std::string_view n = list.substr(0, comma);
                ok = !n.empty() && n.size() <= 16;
                names.emplace_back(n);
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
        } else if (a == "--headings") {
            ok = next.reals(o.headings);
            // The options structure holds radians while the command line gives degrees: 90 becomes
            // about 1.5708. The reader has just replaced the whole list, so repeating the option
            // never converts a value twice.
            for (double& h : o.headings) h *= 3.141592653589793 / 180.0;
        } else if (a == "--frequencies") {
            ok = next.reals(o.frequencies);
        } else if (a == "--frequency-count") {
            // Only the count is noted here. The list is built after the loop, so this option wins
            // over --frequencies whichever comes first.
            ok = next.integer(1, 201, count);
        } else if (a == "--speeds") {
            // The limit of ten holds for the conditions of one body, and every body gets the same
            // list.
            ok = next.reals(speeds) && speeds.size() <= 10;
        } else if (a == "--length") {
            ok = i + 1 < argc && parse_real(argv[++i], length) && length > 0;
        } else if (a == "--sections") {
            ok = next.integer(1, 999, sections);
        } else if (a == "--panels") {
            ok = next.integer(1, 99999, panels);
        } else if (a == "--field-points") {
            ok = next.integer(1, 9999, field_points);
        } else if (a == "--relative-points") {
            ok = next.integer(1, 9999, relative);
        } else if (a == "--general-responses") {
            ok = next.integer(1, 9999, responses);
        } else if (a == "--drift") {
            drift = true;
        } else if (a == "--matrices") {
            matrices = true;
        } else if (a == "--diagonal-matrices") {
            // Also requests the matrices themselves, so --matrices need not be given. The diagonal
            // form is set once for the file, while `matrices` is later copied to each body.
            matrices = true;
            o.diagonal_matrices = true;
        } else if (a == "--second-order") {
            second_order = true;
        } else if (a == "--second-order-grid") {
            // The grid only changes which frequency pairs are written, so it has to bring the
            // second-order records with it.
            second_order = second_order_grid = true;
        } else if (a == "--scatter") {
            scatter = true;
        } else if (a == "--bxu") {
            ok = i + 1 < argc;
            if (ok) bxu = argv[++i];
        } else if (a == "--bxn") {
            ok = i + 1 < argc;
            if (ok) bxn = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            out = std::string(a);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    if (out.empty()) return usage();
    if (count > 0) {
        // The frequencies run evenly from 0.1 to 2.0 with both ends included: a count of 3 gives
        // 0.1, 1.05 and 2.0. A count of 1 is treated apart because the divisor count - 1 would be
        // 0.
        o.frequencies.clear();
        for (std::int32_t k = 0; k < count; ++k)
            o.frequencies.push_back(count == 1 ? 0.1 : 0.1 + 1.9 * k / double(count - 1));
    }
    o.length = length;
    // Bodies already present in the default options are dropped, so the file has exactly the
    // number asked for.
    o.bodies.clear();
    for (std::int32_t b = 1; b <= bodies; ++b) {
        interface::HydroBody body;
        body.number = b;
        // Body numbers start at 1 and the name list at 0. With two names and three bodies the
        // third is called BODY-C; names beyond the number of bodies are not used. The modulo keeps
        // the letter within A to Z, so body 27 gets A again.
        body.name = static_cast<std::size_t>(b) <= names.size() ? names[static_cast<std::size_t>(b - 1)]
                                                                : std::string("BODY-") + static_cast<char>('A' + (b - 1) % 26);
        body.description = "Generated body " + std::to_string(b);
        body.speeds.assign(speeds.begin(), speeds.end());
        body.length = length;
        body.sections = sections;
        body.panels = panels;
        body.relative_points = relative;
        body.general_responses = responses;
        body.drift = drift;
        body.matrices = matrices;
        o.bodies.push_back(body);
    }
    // The points lie 2 m apart along x at y = 1, and z cycles through -1, 0 and 1: the first four
    // are (0, 1, -1), (2, 1, 0), (4, 1, 1) and (6, 1, -1). Three points are enough to have one
    // below, one at and one above the surface.
    for (std::int32_t p = 0; p < field_points; ++p)
        o.field_points.push_back({2.0f * p, 1.0f, static_cast<float>(p % 3) - 1.0f});
    if (second_order) {
        // The pairs hold heading numbers counted from 1, so (1,2) may be added only when there is
        // a second heading.
        o.direction_pairs = {{1, 1}};
        if (o.headings.size() > 1) o.direction_pairs.push_back({1, 2});
        // These two pairs are fixed and do not follow --frequencies; only the grid below takes its
        // values from the first-order list.
        o.frequency_pairs = {{0.4, 0.5}, {0.5, 0.6}};
        if (second_order_grid) {
            // The fixed pairs give way to every ordered combination, with the first value running
            // fastest. Five frequencies make 25 pairs and the greatest count of 201 makes 40401.
            // The list must be final by now, so this stays after the --frequency-count step.
            o.frequency_pairs.clear();
            for (const double w2 : o.frequencies)
                for (const double w1 : o.frequencies) o.frequency_pairs.push_back({w1, w2});
        }
    }
    if (scatter) {
        // The first diagram refers to heading 2, which exists only with two or more headings;
        // otherwise the reference is 0. The lookup is given the options as they stand, so it
        // belongs after the headings, frequencies and bodies are set.
        const std::int32_t reference = o.headings.size() > 1 ? interface::first_order_reference(o, 2, 1) : 0;
        // The third numbers of these rows are whole and add up to 10, those of the next diagram
        // are fractions that add up to 1. The flag before the rows differs along with them, so
        // change the two together.
        o.scatters.push_back({"", "", reference, true, {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}}, 3, 0});
        o.scatters.push_back({"OMNI", "Omnidirectional waves", 0, false, {{1.0f, 5.0f, 0.6f}, {2.0f, 6.0f, 0.4f}}, 3, 0});
    }
    // Runs last because it has to see the bodies, pairs and diagrams built above, and before the
    // write, so a refused set leaves the output alone.
    const std::string problem = interface::check_hydro_options(o);
    if (!problem.empty()) {
        std::fprintf(stderr, "modelgen: no file can be made: %s\n", problem.c_str());
        return 2;
    }
    const std::int32_t status = interface::write_hydro_bxf(o, out);
    if (status != 0) {
        std::fprintf(stderr, "modelgen: cannot write %s (I/O status %d)\n", out.c_str(), static_cast<int>(status));
        return 1;
    }
    // The unformatted form is a copy of the direct-access one.
    return copies(out, bxn, bxu, 1);
}

// Reads the options and leaves both the checking and the writing to write_wamit_files. The one
// free word is a base name to which the endings of the files are added, not the name of a file.
int wamit(int argc, char** argv) {
    hydro::WamitOptions o;
    std::string base;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        OptionValue next{argc, argv, i};
        bool ok = true;
        if (a == "--periods") {
            ok = i + 1 < argc && parse_reals(argv[++i], o.periods);
        } else if (a == "--headings") {
            // These headings stay in degrees, unlike those of hydro_command, which are turned into
            // radians.
            ok = i + 1 < argc && parse_reals(argv[++i], o.headings);
        } else if (a == "--bodies") {
            ok = next.integer(1, 50, o.bodies);
        } else if (a == "--ulen") {
            // The value is stored before its sign is tested. That does no harm because a false
            // result leaves through usage() before anything uses it.
            ok = next.real(o.ulen) && o.ulen > 0;
        } else if (a == "--gravity") {
            ok = next.real(o.gravity) && o.gravity > 0;
        } else if (a == "--field-points") {
            ok = next.integer(1, 99999, o.field_points);
        } else if (a == "--panels") {
            ok = next.integer(1, 99999, o.panels);
        } else if (a == "--haskind") {
            o.haskind = true;
        } else if (a == "--no-forces") {
            // The --no- switches can only turn a file off; no option turns it on again, so their
            // order does not matter.
            o.forces = false;
        } else if (a == "--no-motions") {
            o.motions = false;
        } else if (a == "--no-matrices") {
            o.matrices = false;
        } else if (a == "--no-drift") {
            o.drift = false;
        } else if (a == "--no-limits") {
            o.limits = false;
        } else if (a == "--bidirectional") {
            o.bidirectional = true;
        } else if (a == "--shuffle") {
            o.shuffle = true;
        } else if (!a.empty() && a[0] != '-' && base.empty()) {
            base = std::string(a);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    if (base.empty()) return usage();
    // The answer is a text and not a status: empty means that all went well. A refused option and
    // a failed write arrive the same way, so both give status 1 here.
    const std::string problem = hydro::write_wamit_files(o, base);
    if (!problem.empty()) {
        std::fprintf(stderr, "modelgen: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Chooses the command by the first word and passes the full argument list on, which is why the
// commands start reading at index 2. Their return value becomes the exit status, and an exception
// from any of them ends in one of the handlers below.
int main(int argc, char** argv) {
    try {
        // Help is given only when it is the sole argument, and goes to stdout with status 0. After
        // a command, "--help" is an unknown option and gives the short usage on stderr with status
        // 2.
        if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argc >= 2 && std::string_view(argv[1]) == "generate") return generate(argc, argv);
        if (argc >= 2 && std::string_view(argv[1]) == "convert") return convert_command(argc, argv);
        if (argc >= 2 && std::string_view(argv[1]) == "hydro") return hydro_command(argc, argv);
        if (argc >= 2 && std::string_view(argv[1]) == "wamit") return wamit(argc, argv);
        return usage();
    } catch (const platform::ProgramStop& stop) {
        // A stop that carries exit code 0 still means that the command did not reach its end, so
        // it is reported as 1 and a calling script does not take it for success.
        return stop.exit_code() == 0 ? 1 : stop.exit_code();
    } catch (const std::bad_alloc&) {
        // Caught here so that the stack unwinds: the file being written under its
        // temporary name is removed on the way out, whatever failed.
        std::fprintf(stderr, "modelgen: not enough memory; no file is written\n");
        return 1;
    } catch (const std::exception& e) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand before this one,
        // or its own message would never be printed.
        std::fprintf(stderr, "modelgen: %s; no file is written\n", e.what());
        return 1;
    }
}
