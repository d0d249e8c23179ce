// tools/neutral2svg/neutral2svg.cpp
//
// Turns a neutral plot file into SVG, for looking at it and for the rendering
// checks. The file is a sequence of records framed by their byte length (32-bit
// little-endian) holding single-precision reals; the commands are triples x, y,
// code packed across records: 6 start, 3 move, 2 draw, 12 select pen, 16 new frame,
// 999 end of plot (the rest of its record is filler). End records (-1 .. -200) are
// skipped, so a second stream that followed on the same unit is drawn too. Each
// frame becomes one page of 80 x 80 paper units, the pages side by side.
//
// Usage: neutral2svg INPUT OUTPUT [--scale PIXELS-PER-UNIT]
// Exit status 1 when the file cannot be read or is not framed as records.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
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

struct Page {
    std::ostringstream paths;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: neutral2svg INPUT OUTPUT [--scale PIXELS-PER-UNIT]\n");
        return 2;
    }
    double scale = 10.0;
    if (argc >= 5 && std::strcmp(argv[3], "--scale") == 0) scale = std::atof(argv[4]);
    std::vector<std::vector<float>> records;
    if (!read_records(argv[1], records)) {
        std::fprintf(stderr, "neutral2svg: %s is not a neutral plot file\n", argv[1]);
        return 1;
    }
    std::vector<Page> pages(1);
    std::string pen = kPens[1];
    std::ostringstream* out = &pages.back().paths;
    bool open_path = false;
    float last_x = 0.0f, last_y = 0.0f;
    auto close_path = [&]() {
        if (open_path) *out << "\"/>\n";
        open_path = false;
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
                close_path();
                break;  // the rest of the record is filler; a following stream starts anew
            }
            if (code == 16) {
                close_path();
                pages.emplace_back();
                out = &pages.back().paths;
            } else if (code == 12) {
                close_path();
                const int p = static_cast<int>(x);
                pen = kPens[(p >= 0 && p <= 7) ? p : 1];
            } else if (code == 3) {
                close_path();
                last_x = x;
                last_y = y;
            } else if (code == 2) {
                if (!open_path) {
                    *out << "<path stroke=\"" << pen << "\" d=\"M" << last_x << ' ' << kPaper - last_y;
                    open_path = true;
                }
                *out << " L" << x << ' ' << kPaper - y;
                last_x = x;
                last_y = y;
            }
        }
        // A command split across records goes on in the next record (triple keeps
        // its first words).
    }
    close_path();
    std::ofstream svg(argv[2]);
    const double width = kPaper * static_cast<double>(pages.size());
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width * scale << "\" height=\"" << kPaper * scale
        << "\" viewBox=\"0 0 " << width << ' ' << kPaper << "\">\n"
        << "<rect width=\"" << width << "\" height=\"" << kPaper << "\" fill=\"white\"/>\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        svg << "<g transform=\"translate(" << kPaper * static_cast<float>(p)
            << " 0)\" fill=\"none\" stroke-width=\"0.08\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
            << pages[p].paths.str() << "</g>\n";
    }
    svg << "</svg>\n";
    if (!svg) {
        std::fprintf(stderr, "neutral2svg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
