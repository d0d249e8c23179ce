// services/messages/message_list.cpp
//
// Replay of recorded messages through the message module.
#include "services/messages/message_list.hpp"

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace services {

// Replays recorded calls in their original order, each through the message module routine it
// stands for, so wrapping and line limits are decided at replay with the settings then in force.
// The list is emptied afterwards, so a second call issues nothing, while recorded() reads the same
// entries without touching the message buffer.
void MessageList::issue() {
    bool open = false;
    for (const Entry& e : ops_) {
        switch (e.op) {
            case Op::Put: MSGPUT(e.text); open = true; break;
            case Op::Add: MSGADD(e.number, e.text); break;
            case Op::AddInt: MSGINT(e.number, e.integer); break;
            case Op::FieldText: MSITXT(e.text); break;
            case Op::FieldInt: MSIINT(e.integer); break;
            case Op::FieldReal: MSIREA(e.real); break;
            case Op::Use: MSGUSE(e.number); open = false; break;
        }
    }
    if (open) MSGUSE(0);
    ops_.clear();
}

// A Use entry closes a message; the blank counts are not kept. Put "A", Add "B", AddInt 7 and Use
// 2 give one message of severity 2 with the single piece "A|B|7".
std::vector<MessageList::Recorded> MessageList::recorded() const {
    std::vector<Recorded> out;
    Recorded current;
    for (const Entry& e : ops_) {
        switch (e.op) {
            case Op::Put: current.pieces.push_back(e.text); break;
            case Op::Add:
            case Op::FieldText:
                // Calling back() on an empty vector is undefined, so an append without a started
                // line first opens an empty piece.
                if (current.pieces.empty()) current.pieces.emplace_back();
                current.pieces.back() += "|" + e.text;
                break;
            case Op::AddInt:
            case Op::FieldInt:
                if (current.pieces.empty()) current.pieces.emplace_back();
                current.pieces.back() += '|';
                current.pieces.back() += std::to_string(e.integer);
                break;
            case Op::FieldReal:
                if (current.pieces.empty()) current.pieces.emplace_back();
                current.pieces.back() += '|';
                current.pieces.back() += std::to_string(e.real);
                break;
            case Op::Use:
                current.severity = e.number;
                out.push_back(current);
                current = {};
                break;
        }
    }
    if (!current.pieces.empty()) out.push_back(current);
    return out;
}

}  // namespace services
