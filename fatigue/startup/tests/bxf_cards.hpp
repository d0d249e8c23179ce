// fatigue/startup/tests/bxf_cards.hpp
//
// Small changes to a generated formatted results file, for the fixtures the
// generator has no option for (wave heights in place of time steps, elements
// sharing one node, an unknown material, damaged frequencies): the file is read as
// cards (a line that starts with a name, and the continuation lines after it), a
// card's numbers (16-column fields after the 8-column name) are changed, and the
// cards are written back in the generator's layout. Cards that are not changed keep
// their lines as they were.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bxf_cards {

struct Card {
    std::string name;                // the first 8 columns of the first line
    std::vector<std::string> lines;  // the card's lines as read
    // The numbers of the card's lines, word 1 first.
    std::vector<double> words() const {
        std::vector<double> out;
        for (const std::string& l : lines)
            for (std::size_t at = 8; at < l.size(); at += 16) {
                const std::string field = l.substr(at, 16);
                if (field.find_first_not_of(' ') != std::string::npos) out.push_back(std::stod(field));
            }
        return out;
    }
    // Writes the numbers back, four to a line, in the generator's layout.
    void set_words(const std::vector<double>& w) {
        lines.clear();
        for (std::size_t k = 0; k < w.size(); k += 4) {
            std::string l = k == 0 ? name : std::string(8, ' ');
            for (std::size_t j = k; j < std::min(w.size(), k + 4); ++j) {
                char field[32];
                std::snprintf(field, sizeof field, "%16.8E", w[j]);
                l += field;
            }
            lines.push_back(l);
        }
    }
};

inline std::vector<Card> read(const std::filesystem::path& file) {
    std::vector<Card> cards;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l[0] != ' ') {
            Card c;
            c.name = l.substr(0, std::min<std::size_t>(8, l.size()));
            c.name.resize(8, ' ');
            cards.push_back(c);
        }
        if (!cards.empty()) cards.back().lines.push_back(l);
    }
    return cards;
}

inline void write(const std::filesystem::path& file, const std::vector<Card>& cards) {
    std::ofstream out(file);
    for (const Card& c : cards)
        for (const std::string& l : c.lines) out << l << '\n';
}

// Reads the file, hands every card of the name to change, and writes it back.
inline void change(const std::filesystem::path& file, std::string_view name, const std::function<void(std::vector<double>&)>& change) {
    std::vector<Card> cards = read(file);
    std::string wanted(name);
    wanted.resize(8, ' ');
    for (Card& c : cards) {
        if (c.name != wanted) continue;
        std::vector<double> w = c.words();
        change(w);
        c.set_words(w);
    }
    write(file, cards);
}

}  // namespace bxf_cards
