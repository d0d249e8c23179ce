// tools/modelgen/modelgen.cpp
//
// Generator of small finite-element models with wave-load results, for tests and
// examples, and converter of formatted interface files to direct-access result
// files.
//
//   modelgen generate [options] OUT.BXF
//   modelgen convert IN.BXF OUT.BXN
//
// Options of generate:
//   --elements LIST     comma-separated element types: shell4, shell8, triangle, solid8
//   --nx N, --ny N      elements per block along x and y (default 2 x 2)
//   --directions N      wave directions (default 2)
//   --frequencies N     angular frequencies per direction (default 3)
//   --shape NAME        transfer function: sdof (default), unit, random
//   --static            add a static case of type 0
//   --double            stresses in double precision
//   --seed N            seed of the base values (default 1)
//   --bxn FILE          also convert the generated file to this direct-access file
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "platform/stop/program_stop.hpp"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: modelgen generate [--elements LIST] [--nx N] [--ny N] [--directions N]\n"
                 "                         [--frequencies N] [--shape sdof|unit|random] [--static]\n"
                 "                         [--double] [--seed N] [--bxn FILE] OUT.BXF\n"
                 "       modelgen convert IN.BXF OUT.BXN\n");
    return 2;
}

bool parse_int(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    out = std::strtoll(s.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

bool parse_elements(std::string_view list, std::vector<interface::ModelElement>& out) {
    out.clear();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item == "shell4") {
            out.push_back(interface::ModelElement::kShell4);
        } else if (item == "shell8") {
            out.push_back(interface::ModelElement::kShell8);
        } else if (item == "triangle") {
            out.push_back(interface::ModelElement::kTriangle);
        } else if (item == "solid8") {
            out.push_back(interface::ModelElement::kSolid8);
        } else {
            return false;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return !out.empty();
}

int convert(const std::string& in, const std::string& out) {
    std::string report;
    const std::int32_t status = interface::convert_bxf_to_bxn(in, out, report);
    if (status != 0) {
        std::fprintf(stderr, "modelgen: conversion of %s failed: %s (status %d)\n", in.c_str(), report.c_str(),
                     static_cast<int>(status));
        return 1;
    }
    return 0;
}

int generate(int argc, char** argv) {
    interface::ModelOptions o;
    std::string bxn;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::int64_t lo, std::int64_t hi, std::int64_t& v) {
            return i + 1 < argc && parse_int(argv[++i], v) && v >= lo && v <= hi;
        };
        std::int64_t v = 0;
        if (a == "--elements") {
            if (i + 1 >= argc || !parse_elements(argv[++i], o.element_types)) return usage();
        } else if (a == "--nx") {
            if (!value(1, 100, v)) return usage();
            o.nx = static_cast<std::int32_t>(v);
        } else if (a == "--ny") {
            if (!value(1, 100, v)) return usage();
            o.ny = static_cast<std::int32_t>(v);
        } else if (a == "--directions") {
            if (!value(1, 72, v)) return usage();
            o.directions = static_cast<std::int32_t>(v);
        } else if (a == "--frequencies") {
            if (!value(1, 200, v)) return usage();
            o.frequencies = static_cast<std::int32_t>(v);
        } else if (a == "--seed") {
            if (!value(0, INT64_MAX, v)) return usage();
            o.seed = static_cast<std::uint64_t>(v);
        } else if (a == "--shape") {
            if (i + 1 >= argc) return usage();
            const std::string_view s = argv[++i];
            if (s == "sdof") {
                o.shape = interface::TransferShape::kSdof;
            } else if (s == "unit") {
                o.shape = interface::TransferShape::kUnit;
            } else if (s == "random") {
                o.shape = interface::TransferShape::kRandom;
            } else {
                return usage();
            }
        } else if (a == "--static") {
            o.static_case = true;
        } else if (a == "--double") {
            o.double_precision = true;
        } else if (a == "--bxn") {
            if (i + 1 >= argc) return usage();
            bxn = argv[++i];
        } else if (!a.empty() && a[0] != '-' && out.empty()) {
            out = std::string(a);
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    const interface::GeneratedModel model = interface::generate_model(o);
    const std::int32_t status = interface::write_bxf(model, out);
    if (status != 0) {
        std::fprintf(stderr, "modelgen: cannot write %s (I/O status %d)\n", out.c_str(), static_cast<int>(status));
        return 1;
    }
    return bxn.empty() ? 0 : convert(out, bxn);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 2 && std::string_view(argv[1]) == "generate") return generate(argc, argv);
        if (argc == 4 && std::string_view(argv[1]) == "convert") return convert(argv[2], argv[3]);
        return usage();
    } catch (const platform::ProgramStop& stop) {
        return stop.exit_code() == 0 ? 1 : stop.exit_code();
    }
}
