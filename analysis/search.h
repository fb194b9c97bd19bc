// The staged search for the best build of the user's PC.
#pragma once

#include "analysis/attr_key.h"
#include "analysis/evaluators.h"

// Runs one search with the evaluator; returns the best key and its score, or the zero key with {-1, 0}.
// signalCatch tells afterwards whether it was interrupted.
AttrPair calcAttr(const AttrEval& eval);
