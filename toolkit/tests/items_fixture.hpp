// toolkit/tests/items_fixture.hpp
//
// The small test definition of the item tests (data/definition/items_test.def) read
// as the MENUFILE, with its fill and accept routines registered, the item types'
// queued texts and journal elements captured, and helpers to type tokens at items.
#pragma once
#include <string>
#include <vector>

#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/lists.hpp"
#include "definition_fixture.hpp"

namespace items_test {

// What the test routines deliver and saw.
struct Data {
    // Delivered with A12 before A2, while the filled list reads A1, A2, A12, so the tests can see
    // the reordering. "A" abbreviates three entries and is ambiguous; "B" can only mean B7.
    TextList sets{"A1", "A12", "A2", "B7", "C1"};
    TextList runs;
    TextList pars{"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
    std::vector<std::string> calls;
};
// The registered routines are free functions with no fixture pointer, so they reach their test
// through this one shared object.
inline Data& data() {
    static Data d;
    return d;
}
inline void FILLSETS(std::string_view action, std::int32_t& status) {
    // Logged as, for example, "FILLSETS(Set+Fil)"; tests count these entries to tell a list filled
    // once from one filled again.
    data().calls.push_back("FILLSETS(" + std::string(action) + ")");
    (void)UxAiPutTexts("SetList", data().sets);
    status = 0;
}
// GROUP 1 10 3 selects 1, 4, 7 and 10 from these and passes over 2, 8 and 13.
inline void FILLNUMS(std::string_view, std::int32_t& status) {
    (void)UxAiPutIntVec("NumList", {1, 2, 4, 7, 8, 10, 13});
    status = 0;
}
inline void FILLRUNS(std::string_view, std::int32_t& status) {
    // With no runs the value is removed rather than stored as an empty list, and the flag that
    // follows RunList goes off at the next update.
    if (data().runs.empty()) UxValueRemove("RunList");
    else (void)UxAiPutTexts("RunList", data().runs);
    status = 0;
}
inline void FILLPARS(std::string_view, std::int32_t& status) {
    (void)UxAiPutTexts("Pars", data().pars);
    status = 0;
}
inline void TESTACC(std::string_view action, std::int32_t& status) {
    data().calls.push_back("TESTACC(" + std::string(action) + ")");
    status = 0;
}
inline void SELACC(std::string_view action, std::int32_t& status) {
    data().calls.push_back("SELACC(" + std::string(action) + ")");
    status = 0;
}

}  // namespace items_test

class ItemsTest : public DefinitionTest {
protected:
    void SetUp() override {
        DefinitionTest::SetUp();
        // The shared data outlives each test, so lists changed and calls logged by an earlier one
        // are dropped here.
        items_test::data() = items_test::Data{};
        (void)UxCbkInstall(items_test::FILLSETS, "FILLSETS");
        (void)UxCbkInstall(items_test::FILLNUMS, "FILLNUMS");
        (void)UxCbkInstall(items_test::FILLRUNS, "FILLRUNS");
        (void)UxCbkInstall(items_test::FILLPARS, "FILLPARS");
        (void)UxCbkInstall(items_test::TESTACC, "TESTACC");
        (void)UxCbkInstall(items_test::SELACC, "SELACC");
        toolkit::ItemJournal j;
        // These callbacks capture the fixture, so they must not stay bound after it is gone;
        // TearDown replaces them.
        j.element = [this](std::string_view t) { journal_.emplace_back(t); };
        j.line_break = [this]() { journal_.emplace_back("\n"); };
        j.undo_operation = [this]() { journal_.emplace_back("<undo>"); };
        toolkit::bind_item_journal(std::move(j));
        UxArgSet("MENUFILE", std::string(TARVIK_SOURCE_DIR) + "/toolkit/tests/data/definition/items_test.def");
        // A stop while reading becomes a test failure that shows the collected message boxes and
        // error text; bar_ then stays null.
        try {
            bar_ = read({});
        } catch (const platform::ProgramStop&) {
            std::string all;
            for (const auto& b : boxes_) all += b;
            FAIL() << "the test definition does not read: " << all << err_;
        }
    }

    void TearDown() override {
        toolkit::bind_item_journal({});
        // The queue is global: text left in it would turn up in the next test's queued().
        toolkit::item_queue_clear();
        DefinitionTest::TearDown();
    }

    // The item of a named dialog with the first label.
    Item* at(const std::string& dialog, const std::string& label) {
        Item* d = UxDialogFind(dialog);
        EXPECT_NE(d, nullptr) << dialog;
        Item* i = child(d, label);
        EXPECT_NE(i, nullptr) << label;
        return i;
    }
    template <class T>
    T* as(const std::string& dialog, const std::string& label) {
        // Null when the item exists but is of another class than T.
        return dynamic_cast<T*>(at(dialog, label));
    }

    // Types one token at the item; answers the result code (journal text in last_journal_).
    std::int32_t type(Item* item, std::int32_t kind, const std::string& text) {
        UxTtyToken token = UxTtyTokenOf(kind, text);
        // In these tests 3 means the token was refused, 4 that more input is expected and 5 that
        // the input is complete. The item may rewrite the token's journal text, as when "D"
        // becomes "D9", so it is copied only after the call.
        const std::int32_t r = UxItemTtyInput(item, token);
        last_journal_ = token.journal;
        return r;
    }
    // A run of words, each classified as a line-mode token; answers the result codes.
    std::vector<std::int32_t> words(Item* item, const std::vector<std::string>& texts) {
        std::vector<std::int32_t> out;
        // A refusal does not end the run: later words are still typed, and there is one result per
        // word.
        for (const auto& t : texts) {
            // The length check keeps a lone quote from serving as both opening and closing quote.
            if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'')
                out.push_back(type(item, kTokQuoted, t.substr(1, t.size() - 2)));
            else
                out.push_back(type(item, kind_of(t), t));
        }
        return out;
    }
    static std::int32_t kind_of(const std::string& t) {
        if (t == "(") return kTokOpen;
        if (t == ")") return kTokClose;
        if (t == ":") return kTokDefaultOne;
        if (t == "..") return kTokAbort;
        if (t == "<<<") return kTokAbortLoop;
        double d = 0;
        // A number with a point or exponent is real, so "2.5" and "1e6" are, while "10" and "-3"
        // are integers.
        if (UxReadDouble(t, d)) return t.find_first_of(".eE") == std::string::npos ? kTokInteger : kTokReal;
        if (UxNameValid(t)) return kTokName;
        return kTokWord;
    }
    // The queued text, emptied.
    std::string queued() {
        std::string q = toolkit::item_queued();
        toolkit::item_queue_clear();
        return q;
    }

    Item* bar_ = nullptr;
    // Grows until a test clears it; a line break is kept as "\n" and an undo as "<undo>".
    std::vector<std::string> journal_;
    std::string last_journal_;
};
