// The staged search for the best build of the user's PC, and the commands that run it.
#pragma once

#include "analysis/attr_key.h"
#include "analysis/evaluators.h"

// Runs one search with the evaluator; returns the best key and its score, or the zero key with {-1, 0}.
// signalCatch tells afterwards whether it was interrupted.
AttrPair calcAttr(const AttrEval& eval);

// Runs the search of a command and prints what every search command prints first: "Calculation
// Interrupted" after an interruption, then "No Result" (false) or the result head (true, with best set).
bool searchAndPrintHead(const AttrEval& eval, AttrPair& best);

void cmdAnpc();
void cmdApc();
