// The staged search for the best build of the user's PC.
#pragma once

#include "analysis/attr_key.h"
#include "analysis/evaluators.h"

// Runs one search with the evaluator; returns the best key and its score, or the zero key with {-1, 0}.
// signalCatch tells afterwards whether it was interrupted, lastSearchMemory whether memory ran short.
AttrPair calcAttr(const AttrEval& eval);

// How memory served the last search. Refused: the seed space was too large to count, or the seed list
// or the search's tables did not fit; a line has said so, and nothing was evaluated. RanOut: memory ran out during the search, which
// stopped as an interruption stops and returned the best build found so far.
enum class SearchMemory { Enough, Refused, RanOut };
extern SearchMemory lastSearchMemory;
