// tools/neutral2svg/neutral2svg.cpp
//
// Turns a neutral plot file into SVG, for looking at it and for the rendering
// checks. The file is a sequence of records framed by their byte length (32-bit
// little-endian) holding single-precision reals; the commands are triples x, y,
// code packed across records: 6 start, 3 move, 2 draw, 12 select pen, 16 new frame,
// 999 end of plot (the rest of its record is filler). End records (-1 .. -200) are
// skipped, so a second stream that followed on the same unit is drawn too. Each
// frame becomes one page, the pages side by side.
//
// A page is the part of the paper (80 x 80 units, its origin at the lower left) that
// the drawings take: as wide as their rightmost point plus their left margin, and as
// high as their highest point plus their bottom margin, the same for every frame
// (a drawing of the program on A4 is 25.35 x 19.5 units, its frame the square in the
// middle). With --paper every page is the whole 80 x 80 paper.
//
// Usage: neutral2svg INPUT OUTPUT [--scale PIXELS-PER-UNIT] [--paper]
// Exit status 1 when the file cannot be read or is not framed as records.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kPaper = 80.0f;
const char* const kPens[] = {"#000000", "#000000", "#d00000", "#00a000", "#0000d0", "#00a0a0", "#c000c0", "#c08000"};

bool read_records(const std::string& path, std::vector<std::vector<float>>& records) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    for (;;) {
        std::uint32_t head = 0, tail = 0;
        if (!in.read(reinterpret_cast<char*>(&head), 4)) return in.eof();
        if (head % 4 != 0 || head > (1u << 24)) return false;
        std::vector<float> words(head / 4);
        if (!in.read(reinterpret_cast<char*>(words.data()), head)) return false;
        if (!in.read(reinterpret_cast<char*>(&tail), 4) || tail != head) return false;
        records.push_back(std::move(words));
    }
}

bool end_record(const std::vector<float>& r) {
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] != -static_cast<float>(i + 1)) return false;
    return !r.empty();
}

// A stroke of one pen: a move and its draws, in paper units.
struct Stroke {
    std::string pen;
    std::vector<std::pair<float, float>> points;
};

struct Page {
    std::vector<Stroke> strokes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: neutral2svg INPUT OUTPUT [--scale PIXELS-PER-UNIT] [--paper]\n");
        return 2;
    }
    double scale = 10.0;
    bool paper = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) scale = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--paper") == 0) paper = true;
    }
    std::vector<std::vector<float>> records;
    if (!read_records(argv[1], records)) {
        std::fprintf(stderr, "neutral2svg: %s is not a neutral plot file\n", argv[1]);
        return 1;
    }
    std::vector<Page> pages(1);
    std::string pen = kPens[1];
    bool open_path = false;
    float last_x = 0.0f, last_y = 0.0f;
    // The extent of every point drawn.
    float min_x = kPaper, max_x = 0.0f, min_y = kPaper, max_y = 0.0f;
    auto take = [&](float x, float y) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    };
    std::vector<float> triple;
    for (const auto& r : records) {
        if (end_record(r)) continue;
        for (float word : r) {
            triple.push_back(word);
            if (triple.size() < 3) continue;
            const float x = triple[0], y = triple[1];
            const int code = static_cast<int>(std::lround(triple[2]));
            triple.clear();
            if (code == 999) {
                open_path = false;
                break;  // the rest of the record is filler; a following stream starts anew
            }
            if (code == 16) {
                open_path = false;
                pages.emplace_back();
            } else if (code == 12) {
                open_path = false;
                const int p = static_cast<int>(x);
                pen = kPens[(p >= 0 && p <= 7) ? p : 1];
            } else if (code == 3) {
                open_path = false;
                last_x = x;
                last_y = y;
            } else if (code == 2) {
                if (!open_path) {
                    pages.back().strokes.push_back({pen, {{last_x, last_y}}});
                    take(last_x, last_y);
                    open_path = true;
                }
                pages.back().strokes.back().points.emplace_back(x, y);
                take(x, y);
                last_x = x;
                last_y = y;
            }
        }
        // A command split across records goes on in the next record (triple keeps
        // its first words).
    }
    float width = kPaper, height = kPaper;
    if (!paper && max_x > 0.0f) {
        width = max_x + std::max(min_x, 0.0f);
        height = std::min(max_y + std::max(min_y, 0.0f), kPaper);
    }
    std::ofstream svg(argv[2]);
    const double total = width * static_cast<double>(pages.size());
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << total * scale << "\" height=\"" << height * scale
        << "\" viewBox=\"0 0 " << total << ' ' << height << "\">\n"
        << "<rect width=\"" << total << "\" height=\"" << height << "\" fill=\"white\"/>\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        svg << "<g transform=\"translate(" << width * static_cast<float>(p)
            << " 0)\" fill=\"none\" stroke-width=\"0.08\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const Stroke& stroke : pages[p].strokes) {
            svg << "<path stroke=\"" << stroke.pen << "\" d=\"";
            for (std::size_t i = 0; i < stroke.points.size(); ++i)
                svg << (i == 0 ? "M" : " L") << stroke.points[i].first << ' ' << height - stroke.points[i].second;
            svg << "\"/>\n";
        }
        svg << "</g>\n";
    }
    svg << "</svg>\n";
    if (!svg) {
        std::fprintf(stderr, "neutral2svg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
