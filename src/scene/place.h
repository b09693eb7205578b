#pragma once

namespace vorn {

// What follows a primitive on its line.
enum class Join : int {
    none,             // nothing: the end of its sum, or a line of its own
    sum_plus,         // " +": another member of the same PolyRay sum follows
    macro_continued,  // " \": another line of the same Vivid macro follows
};

// Where and how a sphere or link is written; the layout that writes it
// decides every member, the primitive writers only follow it.
struct Place {
    int depth = 0;  // indentation, in steps of three spaces
    Join join = Join::none;
    // The primitive carries its kind's texture (ts, tc) itself rather
    // than leaving it to the object around it.
    bool texture = false;
    // The primitive carries the editable transforms of option sc itself.
    bool transforms = false;
    // A POV-Ray or PolyRay basic link whose texture is left to its object
    // still closes with the space the texture would have taken (" }").
    bool texture_gap = false;
    // The primitive stands in a union of its own kind (option g): a basic
    // link then opens as the dialect's cone_open, not its loose_cone_open.
    bool kind_union = false;

    Place at(int new_depth) const {
        Place p = *this;
        p.depth = new_depth;
        return p;
    }
    // PolyRay: whether another member of the sum follows.
    Place joined(bool more) const {
        Place p = *this;
        p.join = more ? Join::sum_plus : Join::none;
        return p;
    }
};

}  // namespace vorn
