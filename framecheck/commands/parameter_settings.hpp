// framecheck/commands/parameter_settings.hpp
//
// What the code-check parameter command stands on: the settings it shows and
// stores, and its exchanges with the dialog.
//
// Many of its keys are not installed in a model that the program creates. Reading
// such a key gives 0, a blank text or no array values, without the store's report;
// storing it creates it with the value. An accept never writes as it reads: it
// takes every item first, collects the values in a Stores list, and writes that
// list only when no item was refused, so that a refused accept (which is not
// journalled) leaves the settings as they were.
//
// Exchanges: a get that answers 0 delivers the value; 1 (no value under the
// identifier: the open dialog lacks the field) leaves the setting unchanged and is
// no refusal; a negative answer refuses, and the first such answer is the command's.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framecheck_commands {

// The current value of a setting; 0, a blank text of the length or zeros when the
// key is not installed.
std::int32_t setting_integer(std::string_view key);
float setting_real(std::string_view key);
std::string setting_text(std::string_view key, std::size_t length);
// The first count values of a real array setting, zeros after the stored ones.
std::vector<float> setting_reals(std::string_view key, std::int32_t count);
// The values of a real array setting from position 1, at most limit (none when the
// key is not installed).
std::vector<float> stored_reals(std::string_view key, std::int32_t limit);
// The first count entries (at most) of a text array setting, each of the width.
std::vector<std::string> setting_texts(std::string_view key, std::int32_t count, std::size_t width);

// The values an accept will store, in the order they were taken.
class Stores {
public:
    void integer(std::string_view key, std::int32_t value);
    void real(std::string_view key, float value);
    void text(std::string_view key, std::string_view value);
    // The values from position 1 on.
    void reals(std::string_view key, std::vector<float> values);
    // The real array setting goes (nothing when it does not exist).
    void remove_reals(std::string_view key);
    void texts(std::string_view key, std::vector<std::string> values);
    bool empty() const { return stores_.empty(); }
    bool holds(std::string_view key) const;

    // Writes every value; a key that is not installed is created. Status 0, or the
    // status of the first write that failed (reported naming the routine); written:
    // how many values were written before it.
    std::int32_t commit(std::size_t& written) const;

private:
    enum class Kind { Integer, Real, Text, Reals, RemoveReals, Texts };
    struct Store {
        Kind kind = Kind::Integer;
        std::string key;
        std::int32_t integer = 0;
        float real = 0.0f;
        std::string text;
        std::vector<float> reals;
        std::vector<std::string> texts;
    };
    static Store make(Kind kind, std::string_view key);
    std::vector<Store> stores_;
};

// The exchanges of one update or accept with the dialog, and the answer they give.
class Exchanges {
public:
    // Gets: true when the value was delivered. A negative status refuses.
    bool real(std::string_view id, float& value);
    bool integer(std::string_view id, std::int32_t& value);
    bool logical(std::string_view id, bool& value);
    // The text (alternatives too) blank-padded to the length.
    bool text(std::string_view id, std::size_t length, std::string& value);
    // The text right-adjusted in the length (QVGTXR); also the status of the get.
    bool right_adjusted_text(std::string_view id, std::size_t length, std::string& value, std::int32_t& status);
    bool reals(std::string_view id, std::int32_t limit, std::vector<float>& values);
    // Right-adjusted texts of the width (QVRJTA).
    bool right_adjusted_texts(std::string_view id, std::int32_t limit, std::size_t width,
                              std::vector<std::string>& values);

    // Puts: a failing put is the answer unless an earlier exchange failed.
    void put_real(std::string_view id, float value);
    void put_integer(std::string_view id, std::int32_t value);
    void put_logical(std::string_view id, bool value);
    void put_text(std::string_view id, std::string_view value);
    void put_alternative(std::string_view id, std::string_view value);
    void put_reals(std::string_view id, std::span<const float> values);
    void put_texts(std::string_view id, std::span<const std::string> values);

    // Refuses with the answer (when no exchange failed before).
    void refuse(std::int32_t answer = 1);
    bool refused() const { return answer_ != 0; }
    // 0 when nothing failed, else the first failing answer.
    std::int32_t answer() const { return answer_; }

private:
    bool got(std::int32_t status);
    void put(std::int32_t status);
    std::int32_t answer_ = 0;
};

// Writes the stores of an accept unless it was refused and answers the command's
// status: the exchanges' answer, else 0, else the failure of the writes (which
// marks the command failed; 0 when something was written before it, so that the
// journal replays the same, else 1).
std::int32_t finish_accept(const Exchanges& exchanges, const Stores& stores);

}  // namespace framecheck_commands
