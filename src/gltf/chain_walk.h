#pragma once

#include "gltf/dot_source.h"

namespace vorn {

// How the dots of a file become chains. Without per-cluster chains every dot
// links to the next across blank lines, as the single-object layouts do;
// with them (option m) each cluster is a chain of its own.
struct ChainRules {
    bool per_cluster = false;
    bool connect_ends = false;  // the last dot links back to the first
};

// One pass over the source. The visitor gets cluster_begin(), then every
// dot(d) followed by the link(a, d) that reaches it, then cluster_end(),
// for every chain.
template <typename Visitor>
void walk_chains(DotSource& source, const ChainRules& rules, Visitor& visitor) {
    source.restart();
    DotRecord first;
    DotRecord previous;
    DotRecord dot;
    bool after_break = false;
    if (!source.next(dot, after_break)) return;
    visitor.cluster_begin();
    visitor.dot(dot);
    first = dot;
    previous = dot;
    while (source.next(dot, after_break)) {
        const bool new_chain = rules.per_cluster && after_break;
        if (new_chain) {
            visitor.cluster_end();
            visitor.cluster_begin();
        }
        // The dot before its link: a dot's own fault is reported as its own.
        visitor.dot(dot);
        if (!new_chain) visitor.link(previous, dot);
        previous = dot;
    }
    if (rules.connect_ends && !rules.per_cluster) visitor.link(previous, first);
    visitor.cluster_end();
}

}  // namespace vorn
