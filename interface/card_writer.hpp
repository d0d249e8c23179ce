// interface/card_writer.hpp
//
// The card writer of the generators: each card of a formatted interface file as text
// lines handed to a line sink (a file, a string) and, when a card list is given, as
// the record the readers return. A data card holds the record's words from word 1
// (its length) or, for groups whose readers count the length, from word 2; a text
// card its name and text lines; a pointer-table card the declaration of a data group;
// a control card ("IEND", "FORMAT24") fixed-point values.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "femdb/layer_internal.hpp"
#include "interface/file_replacement.hpp"
#include "interface/model_generator.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"

namespace interface {

// The value as single precision holds it.
inline double f32(double v) { return static_cast<double>(static_cast<float>(v)); }

// Writes the cards of a model: each card as text lines to put_line and, when cards
// is given, as the record the readers return.
class CardWriter {
public:
    CardWriter(std::function<std::int32_t(std::string_view)> put_line, std::vector<ModelCard>* cards)
        : put_line_(std::move(put_line)), cards_(cards) {}

    bool ok() const { return status_ == 0; }
    std::int32_t status() const { return status_; }
    void set_width(int width) { width_ = width; }

    // A data card whose first value is its length (type digit 0 or 1, groups outside
    // the dictionary): values are the record's words.
    void record(std::string_view name, std::span<const double> values) {
        lines(name, values, width_, true);
        keep(name, values, false);
    }
    // A data card of a group whose readers count the length themselves (type digit 2
    // or 3): values are words 2 on, filled up to whole lines of four.
    void counted(std::string_view name, std::vector<double> values) {
        while (values.empty() || values.size() % 4 != 0) values.push_back(0);
        lines(name, values, 16, true);
        keep(name, values, true);
    }
    // A text record of one reference: a name line and text lines.
    void text(std::string_view name, std::int32_t reference, std::string_view line_name,
              std::span<const std::string> texts) {
        const std::size_t tlen = texts.empty() ? 0 : texts.front().size();
        const double words = 4.0 + piece_words(line_name.size()) + static_cast<double>(texts.size()) * piece_words(tlen);
        const double first[4] = {words, double(reference), 100.0 + static_cast<double>(line_name.size()),
                                 texts.empty() ? 0.0 : 100.0 * static_cast<double>(texts.size()) + static_cast<double>(tlen)};
        lines(name, first, 16, true);
        put(std::string(8, ' ') + std::string(line_name));
        for (const std::string& t : texts) put(std::string(8, ' ') + t);
        if (cards_ != nullptr) {
            ModelCard c{std::string(name), std::vector<double>(first, first + 4), {std::string(line_name)}};
            c.lines.insert(c.lines.end(), texts.begin(), texts.end());
            cards_->push_back(std::move(c));
        }
    }
    // A "TEXT" or "DATE" card: its two identification values, then its lines, each
    // of the lines' length, on lines of their own.
    void dated(std::string_view name, std::int32_t id1, std::int32_t id2, std::span<const std::string> texts) {
        const std::size_t tlen = texts.empty() ? 72 : texts.front().size();
        const double first[4] = {double(id1), double(id2), static_cast<double>(texts.size()), static_cast<double>(tlen)};
        lines(name, first, 16, true);
        for (const std::string& t : texts) put(t);
    }
    // A pointer-table declaration (values as given, not rounded).
    void pointer(std::string_view name, std::span<const double> values, bool rounded = true) {
        lines(name, values, 16, rounded);
    }
    // A control card: the name and fixed-point values of 16 columns.
    void control(std::string_view name, std::span<const double> values) {
        std::string line = femdb::name8(name);
        for (double v : values) line += std::string(8, ' ') + platform::edit_f(v, 8, 2);
        put(line);
    }

private:
    static double piece_words(std::size_t nchar) { return nchar == 0 ? 2.0 : static_cast<double>((nchar - 1) / 4 + 2); }

    void put(std::string_view line) {
        if (status_ == 0) status_ = put_line_(line);
    }

    // The first line with the name and up to four values, continuation lines with up
    // to four values each. Values of a single-precision card are single-precision values.
    void lines(std::string_view name, std::span<const double> values, int width, bool single) {
        const int decimals = width == 24 ? 16 : 8;
        for (std::size_t i = 0; i < values.size() || i == 0; i += 4) {
            const std::size_t n = std::min<std::size_t>(4, values.size() - std::min(i, values.size()));
            line_.assign(8 + n * static_cast<std::size_t>(width), ' ');
            if (i == 0) {
                const std::string n8 = femdb::name8(name);
                line_.replace(0, 8, n8, 0, 8);
            }
            for (std::size_t k = 0; k < n; ++k) {
                const double v = values[i + k];
                const double w = width == 24 || !single ? v : f32(v);
                put_card_value(std::span<char>(line_.data() + 8 + k * static_cast<std::size_t>(width),
                                               static_cast<std::size_t>(width)),
                               w, decimals);
            }
            put(line_);
            if (values.empty()) break;
        }
    }

    void keep(std::string_view name, std::span<const double> values, bool counted) {
        if (cards_ == nullptr) return;
        ModelCard c{std::string(name), {}, {}};
        if (counted) c.words.push_back(static_cast<double>(values.size() + 1));
        const bool wide = !counted && width_ == 24;
        for (double v : values) c.words.push_back(wide ? v : f32(v));
        cards_->push_back(std::move(c));
    }

    std::function<std::int32_t(std::string_view)> put_line_;
    std::vector<ModelCard>* cards_;
    std::int32_t status_ = 0;
    int width_ = 16;
    std::string line_;
};

// The cards that write makes, as text of one line each.
inline std::string cards_text(const std::function<void(CardWriter&)>& write) {
    std::string text;
    CardWriter writer(
        [&](std::string_view line) {
            text.append(line);
            text.push_back('\n');
            return 0;
        },
        nullptr);
    write(writer);
    return text;
}

// Writes the cards that write makes into the file at path, under a temporary name
// renamed over path when complete: 0, the record-I/O status of a failed open, write
// or close, or -1 when the rename fails.
inline std::int32_t write_cards_file(const std::string& path, const std::function<void(CardWriter&)>& write) {
    const std::int32_t unit = platform::find_free_unit();
    if (unit < 0) return unit;
    FileReplacement target(path);
    platform::OpenSpec spec;
    spec.name = target.temporary();
    spec.status = platform::FileStatus::kReplace;
    std::int32_t status = platform::open_unit(unit, spec);
    if (status != 0) return status;
    CardWriter writer([&](std::string_view line) { return platform::write_line(unit, line); }, nullptr);
    write(writer);
    status = writer.status();
    const std::int32_t close_status = platform::close_unit(unit);
    if (status == 0) status = close_status;
    if (status == 0 && target.commit() != 0) status = -1;
    return status;
}

}  // namespace interface
