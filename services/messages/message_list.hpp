// services/messages/message_list.hpp
//
// Messages recorded instead of issued: a computation that runs beside others (a
// point check of the threaded fatigue run, a long-term fit) is a pure function of
// its inputs, and its caller issues the recorded messages through the message
// module in a fixed order. Each entry is one call of a message routine (start a
// line, append a text or an integer, fill a "$" field, issue with a severity), so the
// message module does all formatting exactly as when the routines are called directly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class MessageList {
public:
    // The message routines, recorded.
    void put(std::string_view text) { ops_.push_back({Op::Put, std::string(text), 0, 0.0f}); }
    void add(std::int32_t nblanks, std::string_view text) { ops_.push_back({Op::Add, std::string(text), nblanks, 0.0f}); }
    void add_int(std::int32_t nblanks, std::int32_t value) { ops_.push_back({Op::AddInt, {}, nblanks, static_cast<float>(0), value}); }
    void field_text(std::string_view text) { ops_.push_back({Op::FieldText, std::string(text), 0, 0.0f}); }
    void field_int(std::int32_t value) { ops_.push_back({Op::FieldInt, {}, 0, 0.0f, value}); }
    void field_real(float value) { ops_.push_back({Op::FieldReal, {}, 0, value}); }
    void use(std::int32_t severity) { ops_.push_back({Op::Use, {}, severity, 0.0f}); }
    // Starts a line with the first word of the text and appends the rest, so that a
    // long text is wrapped at its blanks.
    void put_words(std::string_view text) {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        const std::size_t blank = text.find(' ');
        put(text.substr(0, blank));
        if (blank != std::string_view::npos) add(1, text.substr(blank + 1));
    }

    bool empty() const { return ops_.empty(); }
    std::size_t size() const { return ops_.size(); }
    void clear() { ops_.clear(); }
    // Appends another list's entries.
    void append(const MessageList& other) { ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end()); }

    // Issues every recorded message through the message module, in order, and empties
    // the list. A message left without its issue call is issued at severity 0.
    void issue();

    // The texts of the list joined per message, for tests: each message's lines
    // (started texts with their appended pieces, unformatted) and its severity.
    struct Recorded {
        std::int32_t severity = 0;
        std::vector<std::string> pieces;
    };
    std::vector<Recorded> recorded() const;

private:
    enum class Op { Put, Add, AddInt, FieldText, FieldInt, FieldReal, Use };
    struct Entry {
        Op op;
        std::string text;
        std::int32_t number;
        float real;
        std::int32_t integer = 0;
    };
    std::vector<Entry> ops_;
};

}  // namespace services
