// fatigue/model/element_selection.hpp
//
// Element-set arguments and the criteria of the element selection dialog. In this
// program every finite element of a fatigue type is a member of the member table
// MEM, named by its external element number right-adjusted in 8 characters.
//
// TVSelectSetArg turns a command's element-set argument into the current member
// selection that TVNXEL and the member walks follow. The criteria walk the members
// (skipping a negative MEM.KEY) and add every member that meets them to the set
// being edited ("Include", "Only") or remove it ("Exclude"; any other mode changes
// nothing); all but the box criterion then call the selection display FSMDIS. The
// set being edited is (handle, directory, sub-directory) as the dialog routine
// passes it. The criteria answer status 0 or 1 (refused, after a message).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// ARGUMENT (compared blank-padded over 8 characters): blank, " CURRENT" or
// " Current" the current set (the set " DEFAULT" of members when none is chosen,
// else all members); "     ALL" or "     All" all members; else a member name (one
// member) or the name of a set of members. MEMBER: the member's record for one
// member, 0 for a set or all members, -1 after an error (reported; an undefined
// selection is not reported during a hot-spot run).
void TVSelectSetArg(std::string_view ARGUMENT, std::int32_t& MEMBER);

namespace fatigue {
// The current element selection as a command found it. A member walk of a name (QVMSBG)
// makes a set of that name the current selection, and a name that selects nothing
// leaves the selection undefined until the next selection; a command that walks the
// name it was given keeps one of these and accepts it only when the command is done,
// so that a refused command, a dialog update and a command that only reads leave the
// selection as it was.
class MemberSelectionKeeper {
public:
    MemberSelectionKeeper();
    ~MemberSelectionKeeper();
    MemberSelectionKeeper(const MemberSelectionKeeper&) = delete;
    MemberSelectionKeeper& operator=(const MemberSelectionKeeper&) = delete;
    // The command is done: the selection stays as its walk left it.
    void accept() { accepted_ = true; }

private:
    std::int32_t selection_ = 0;
    bool accepted_ = false;
};
}  // namespace fatigue

// Members all of whose nodes (GELMNT1, GCOORD of the interface file) lie in the box
// xmin, xmax, ymin, ymax, zmin, zmax, bounds included. A failing read stops the walk
// with a message.
void TVSVOL(std::string_view MODE, std::span<const float, 6> BOX, std::int32_t SET, std::int32_t SETA,
            std::int32_t SETB);

// The attribute criteria: the first three characters of KEY ("Mat", "Typ", "Thc",
// "Snc") choose the criterion and KEY names the dialog field that holds the value:
//  "Mat" a material name (8 characters, right-adjusted): members whose MEM.MAT list
//        holds it; a material marked deleted is reported and still selected;
//  "Typ" an element type name such as "FQUS24": members of that fatigue type;
//  "Thc" a thickness: the shells with a GELTH thickness exactly equal to it;
//  "Snc" an S-N curve name (16 characters, left-adjusted): members whose S-N list
//        (POS.SNC of the member's position record when the schema has MEM.FCK, else
//        MEM.SNC) holds it.
void TVMTYP(std::string_view KEY, std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB,
            std::int32_t& STATUS);

// Members connected to the joints that the dialog field "JntCon" selects (a joint or
// set name, or the current or all joints). STATUS 1 when the joint selection is empty.
void FSMJNT(std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB, std::int32_t& STATUS);

// Members of a fatigue type all of whose joints lie within "PntTol" (default 1.0) of
// the plane through the joints named in "Pnt1", "Pnt2" and "Pnt3".
void TVSelectPlane(std::string_view MODE, std::int32_t SET, std::int32_t SETA, std::int32_t SETB,
                   std::int32_t& STATUS);
