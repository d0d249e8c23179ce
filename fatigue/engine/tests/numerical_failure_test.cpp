// fatigue/engine/tests/numerical_failure_test.cpp
//
// A stopping error of the numerical library met by the check of an element fails that
// check with the library's message and a line naming the element, on whichever thread
// the check runs; checks that meet none are left as they answer.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fatigue/engine/element_check.hpp"
#include "numerics/error_package.hpp"

namespace {

// The texts of the recorded messages, each message's pieces joined.
std::vector<std::string> texts(const engine::MessageList& list) {
    std::vector<std::string> out;
    for (const auto& m : list.recorded()) {
        std::string t = std::to_string(m.severity) + ":";
        for (const auto& p : m.pieces) t += " " + p;
        out.push_back(t);
    }
    return out;
}

}  // namespace

TEST(NumericalFailure, ALibraryErrorFailsTheCheckWithItsMessageOnEveryThread) {
    struct Case {
        const char* element;
        bool library_error;
        std::int32_t status;  // what the check itself answers when it ends
    };
    const Case cases[] = {{"element 5001", true, 0}, {"element 5002", false, 0}, {"element 5003", false, 1},
                          {"hot spot HS1", true, 0}};
    std::vector<engine::MessageList> lists(std::size(cases));
    std::vector<std::int32_t> answers(std::size(cases), -1);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        threads.emplace_back([&, k] {
            answers[k] = engine::trap_numerical_errors(lists[k], cases[k].element, [&] {
                lists[k].put("checking");
                lists[k].use(0);
                if (cases[k].library_error) SETERR("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 57, 3, 2);
                return cases[k].status;
            });
        });
    for (auto& t : threads) t.join();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].element);
        const std::vector<std::string> got = texts(lists[k]);
        if (!cases[k].library_error) {
            EXPECT_EQ(answers[k], cases[k].status);
            EXPECT_EQ(got, std::vector<std::string>{"0: checking"});
            continue;
        }
        EXPECT_EQ(answers[k], 1);
        ASSERT_EQ(got.size(), 2u);
        // The library's records, then the line naming what was checked (its pieces
        // shown as recorded, joined by "|").
        EXPECT_EQ(got[1], std::string("2:  ERROR    3 IN +              D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED "
                                      "FRACTION The check of|") +
                              cases[k].element + "|stops at this error of the numerical library.");
    }
    // The calling thread's error state is untouched.
    EXPECT_EQ(I8SAVE(1, 0, false), 0);
}
